/*
 * Forwards device queries to the engine's Input and keeps no state of its own.
 */
#include "vehicles/controls/DeviceInput.h"

#include "engine/input/Input.h"

float DeviceInput::AxisRaw(const std::string& axis) { return Input::GetAxisRaw(axis); }
float DeviceInput::Axis(const std::string& axis) { return Input::GetAxis(axis); }
bool DeviceInput::Key(const std::string& name) { return Input::GetKey(name); }
bool DeviceInput::KeyDown(const std::string& name) { return Input::GetKeyDown(name); }
bool DeviceInput::HandbrakeKey() { return Input::GetKey("Space"); }
Vector3 DeviceInput::Acceleration() { return Input::acceleration(); }
// Both switches must be on. SetGyroEnabled writes the two together, so a state with just one of
// them on reads as off.
bool DeviceInput::GyroEnabled() { return Input::gyro().enabled && Input::compensateSensors(); }
void DeviceInput::SetGyroEnabled(bool enabled) {
    Input::gyro().enabled = enabled;
    Input::setCompensateSensors(enabled);
}
// Gamepad buttons go through the key lookup, under the name Input gives to the number.
bool DeviceInput::JoystickButtonDown(int button) { return Input::GetKeyDown(Input::JoystickButtonName(button)); }
// A desktop screen has no sleep time-out of its own to change.
void DeviceInput::SetSleepTimeout(int seconds) { (void)seconds; }
