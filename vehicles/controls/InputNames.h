/*
 * Holds constant strings and no logic; GamepadButtonSetup polls two of them as axes and stores two
 * others as captured names.
 */
#pragma once
#include <string>

/// Names of gamepad controls and engine axes.
struct InputNames {
    // A name to store and show, not an axis to poll: it is captured when throttleInput reads other
    // than zero.
    static inline const std::string leftStickY = "Y Axis";
    static inline const std::string leftStickX = "X Axis";
    static inline const std::string DPAD_Left = "D-Pad Left";
    static inline const std::string DPAD_Right = "D-Pad Right";
    static inline const std::string DPAD_Down = "D-Pad Down";
    static inline const std::string DPAD_Up = "D-Pad Up";
    static inline const std::string aButton = "Button A";
    static inline const std::string bButton = "Button B";
    static inline const std::string xButton = "Button X";
    static inline const std::string yButton = "Button Y";
    static inline const std::string leftBumper = "Left Bumper";
    static inline const std::string rightBumper = "Right Bumper";
    static inline const std::string letTrigger = "Left Trigger";
    static inline const std::string rightTrigger = "Right Trigger";
    // Goes to DeviceInput::Axis, so it has to match an axis name the engine knows.
    static inline const std::string throttleInput = "Vertical";
    static inline const std::string steerInput = "Horizontal";
    static inline const std::string handbrakeInput = "Jump";
};
