#include "vehicles/controls/ControlButton.h"

#include "engine/ui/TouchRouter.h"
#include "vehicles/controls/InputManager.h"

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

void ControlButton::OnPress(bool isPressed) {
    pressed = isPressed;
    Apply();
}

void ControlButton::Update() {
    // A second finger may still hold the button after the first one's release.
    pressed = TouchRouter::IsPressed(gameObject());
    Apply();
}

void ControlButton::OnDisable() {
    // Hidden while held (pause, race end): no later frame would release the flag.
    if (!pressed) return;
    pressed = false;
    Apply();
}
