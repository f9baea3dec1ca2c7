#pragma once
#include <string>

#include "engine/core/Vector3.h"

/// The few device reads the car's input code makes, in one place: the engine's raw axes, the
/// handbrake key, the accelerometer and gyroscope switches, gamepad buttons.
class DeviceInput {
public:
    /// Raw axis value -1, 0 or 1 ("Horizontal", "Vertical").
    static float AxisRaw(const std::string& axis);
    /// Smoothed axis value -1..1 (any named axis).
    static float Axis(const std::string& axis);
    /// A keyboard key (SDL key name) is held / went down this frame.
    static bool Key(const std::string& name);
    static bool KeyDown(const std::string& name);
    /// The space key is held.
    static bool HandbrakeKey();
    /// Device acceleration in g.
    static Vector3 Acceleration();
    static bool GyroEnabled();
    static void SetGyroEnabled(bool enabled);
    /// Gamepad button 0..19 went down this frame.
    static bool JoystickButtonDown(int button);
    /// Screen sleep time-out in seconds; -1 for the system's own setting.
    static void SetSleepTimeout(int seconds);
};
