/*
 * Combines the flags written by on-screen buttons with key and axis reads. The getters answer
 * false while isInteractible is off, yet the setters still write, so a flag left on counts again
 * when interaction returns. AccelRaw and SteeringRaw reduce the getters to one signed number.
 */
#include "vehicles/controls/InputManager.h"

#include "vehicles/controls/DeviceInput.h"

bool InputManager::GasPressed() {
    // The brake is tested before the automatic throttle; otherwise a car under AutoThrottle would
    // report gas while braking.
    if (!isInteractible || BrakePressed()) return false;
    if (AutoThrottle) return true;
    return gasPressed || (IsEditor() && DeviceInput::AxisRaw(AXIS_NAME_VERTICAL) == 1.0f);
}

bool InputManager::BrakePressed() {
    if (!isInteractible) return false;
    return BrakePressed1() || BrakePressed2();
}

bool InputManager::BrakePressed1() {
    if (!isInteractible) return false;
    return brakePressed1 || (IsEditor() && DeviceInput::AxisRaw(AXIS_NAME_VERTICAL) == -1.0f);
}

bool InputManager::BrakePressed2() {
    if (!isInteractible) return false;
    return brakePressed2 || (IsEditor() && DeviceInput::AxisRaw(AXIS_NAME_VERTICAL) == -1.0f);
}

bool InputManager::HandbrakePressed() {
    if (!isInteractible) return false;
    return handbrakePressed || (IsEditor() && DeviceInput::HandbrakeKey());
}

bool InputManager::SteeringLeft() {
    if (!isInteractible) return false;
    return steeringLeft || (IsEditor() && DeviceInput::AxisRaw(AXIS_NAME_HORIZONTAL) == -1.0f);
}

bool InputManager::SteeringRight() {
    if (!isInteractible) return false;
    return steeringRight || (IsEditor() && DeviceInput::AxisRaw(AXIS_NAME_HORIZONTAL) == 1.0f);
}

float InputManager::AccelRaw() {
    if (GasPressed()) return 1.0f;
    if (BrakePressed()) return -1.0f;
    return 0.0f;
}

float InputManager::SteeringRaw() {
    // Left wins when both sides are held: the result is -1, not 0.
    if (SteeringLeft()) return -1.0f;
    if (SteeringRight()) return 1.0f;
    return 0.0f;
}

void InputManager::Clear(bool interactible) {
    gasPressed = brakePressed1 = brakePressed2 = handbrakePressed = steeringLeft = steeringRight = false;
    isInteractible = interactible;
}

void InputManager::ResetForTests() {
    Clear(true);
    TiltActive = false;
    AutoThrottle = true;
}
