#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Vector3.h"
#include "engine/input/Gyroscope.h"
#include "engine/input/Touch.h"

union SDL_Event;

/// The one input state of the game: keys held / pressed / released this frame, the axes
/// "Horizontal" and "Vertical", game-controller buttons as keys "JoystickButton0".."JoystickButton19",
/// the mouse as touch 0 plus real touches, and the accelerometer and gyroscope (simulated on the
/// desktop from the steering axis unless a script sets the tilt).
///
/// Devices feed it through ProcessEvent (the window owner pumps SDL), scripts and tests through
/// the Set / Touch functions; none of that needs SDL to be initialised. Key names are SDL key
/// names ("Left", "Space", "A", "Left Shift"), compared without case.
class Input {
public:
    static constexpr int kJoystickButtons = 20;

    /// Plugs BeginFrame into the start of each engine frame (idempotent; again after a reset).
    static void Install();
    /// Starts a frame: forgets this frame's presses and releases, ages touches, moves the
    /// smoothed axes by dt seconds and updates the simulated sensors.
    static void BeginFrame(float dt);
    /// Translates one SDL event (keyboard, mouse, finger, game controller, joystick, focus).
    static void ProcessEvent(const SDL_Event& event);
    /// Releases everything and clears scripted values.
    static void Reset();

    /// True while the key is held.
    static bool GetKey(std::string_view name);
    /// True in the frame the key went down.
    static bool GetKeyDown(std::string_view name);
    /// True in the frame the key went up.
    static bool GetKeyUp(std::string_view name);
    static bool anyKey();
    static bool anyKeyDown();
    /// Presses or releases a key by name (scripts, tests).
    static void SetKey(std::string_view name, bool down);
    /// "JoystickButton<n>" for n in 0..19 ("" otherwise).
    static std::string JoystickButtonName(int n);
    static void SetJoystickButton(int n, bool down);

    /// Smoothed axis value, -1..1 (keys ramp at 3/s and snap back through zero).
    static float GetAxis(std::string_view name);
    /// Raw axis value: -1, 0 or 1.
    static float GetAxisRaw(std::string_view name);
    /// Sets an analogue axis (controller stick or script), -1..1; keys still win while held.
    static void SetAxis(std::string_view name, float value);

    /// Mouse position in pixels, origin bottom-left (z is 0).
    static Vector3 mousePosition();
    /// Mouse buttons 0 (left), 1 (right), 2 (middle).
    static bool GetMouseButton(int button);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);

    static int touchCount();
    /// Touch i of this frame (0 <= i < touchCount()).
    static Touch GetTouch(int i);
    static const std::vector<Touch>& touches();
    /// A finger goes down, moves or lifts at a position in pixels from the bottom-left corner.
    /// A finger that goes down and up in one frame is reported down this frame and up the next.
    static void TouchDown(int id, Vector2 position);
    static void TouchMove(int id, Vector2 position);
    static void TouchUp(int id);

    /// Accelerometer reading in g (device lying flat, screen up: 0, 0, -1).
    static Vector3 acceleration();
    /// Fixes the accelerometer reading (script "tilt"); it holds until ClearAcceleration.
    static void SetAcceleration(Vector3 g);
    static void ClearAcceleration();
    static Gyroscope& gyro();
    static bool compensateSensors();
    static void setCompensateSensors(bool on);

    /// Window size in pixels (the window owner sets it; converts finger and script coordinates).
    static void SetScreenSize(int width, int height);
    static int screenWidth();
    static int screenHeight();
};
