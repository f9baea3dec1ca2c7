#pragma once
#include <string>

/// The shared input state of the player's car: the on-screen buttons write the flags, the
/// driver input module reads the getters every frame. Off the phone platforms the getters also
/// read the keyboard and gamepad axes. Static state only.
class InputManager {
public:
    static inline const std::string AXIS_NAME_HORIZONTAL = "Horizontal";
    static inline const std::string AXIS_NAME_VERTICAL = "Vertical";
    static inline bool isInteractible = true;
    static inline bool TiltActive = false;
    static inline bool AutoThrottle = true;
    static inline bool gasPressed = false;
    static inline bool brakePressed1 = false;
    static inline bool brakePressed2 = false;
    static inline bool handbrakePressed = false;
    static inline bool steeringLeft = false;
    static inline bool steeringRight = false;

    /// True on desktop builds (neither Android nor iOS).
    static bool IsEditor() { return true; }

    /// False without interaction or with a brake held; true under automatic throttle; else the
    /// gas flag or the vertical axis at +1.
    static bool GasPressed();
    static void SetGasPressed(bool v) { gasPressed = v; }
    /// Either brake button (or the vertical axis at -1).
    static bool BrakePressed();
    static bool BrakePressed1();
    static void SetBrakePressed1(bool v) { brakePressed1 = v; }
    static bool BrakePressed2();
    static void SetBrakePressed2(bool v) { brakePressed2 = v; }
    /// The handbrake button or the space key.
    static bool HandbrakePressed();
    static void SetHandbrakePressed(bool v) { handbrakePressed = v; }
    static bool SteeringLeft();
    static void SetSteeringLeft(bool v) { steeringLeft = v; }
    static bool SteeringRight();
    static void SetSteeringRight(bool v) { steeringRight = v; }
    /// 1 gas, -1 brake, 0 none.
    static float AccelRaw();
    /// -1 left, 1 right, 0 none.
    static float SteeringRaw();
    static void SetInteractible(bool interactible) { isInteractible = interactible; }
    /// All six pressed flags off; isInteractible = interactible.
    static void Clear(bool interactible);
    /// Back to the start-up values (tests).
    static void ResetForTests();
};
