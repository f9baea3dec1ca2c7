/*
 * Passes one button's state to the matching input setter every frame, released as well as pressed,
 * so letting go is reported too. The two backward buttons report through separate setters.
 */
#include "vehicles/ControlButton.h"

#include "vehicles/InputManager.h"

void ControlButton::Apply() const {
    switch (button) {
        case ControlButtonType::Forward: InputManager::SetGasPressed(pressed); break;
        case ControlButtonType::Backward: InputManager::SetBrakePressed1(pressed); break;
        case ControlButtonType::Backward2: InputManager::SetBrakePressed2(pressed); break;
        case ControlButtonType::Left: InputManager::SetSteeringLeft(pressed); break;
        case ControlButtonType::Right: InputManager::SetSteeringRight(pressed); break;
        case ControlButtonType::Handbrake: InputManager::SetHandbrakePressed(pressed); break;
    }
}
