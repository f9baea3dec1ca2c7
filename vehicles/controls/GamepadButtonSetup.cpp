/*
 * Captures one gamepad input with a small state machine. OnClick starts the wait, and Update polls
 * each frame until a button or a stick axis answers, which stores the name and ends the wait.
 * Moving the pointer away resets both flags and restores the label.
 */
#include "vehicles/controls/GamepadButtonSetup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/TextLabel.h"
#include "vehicles/controls/DeviceInput.h"
#include "vehicles/controls/InputNames.h"

void GamepadButtonSetup::ShowLabel(const std::string& text) {
    if (!m_label) m_label = GetComponentInChildren<TextLabel>(true);
    if (TextLabel* label = m_label.get()) label->setText(text);
}

void GamepadButtonSetup::OnClick() {
    // clicked stays set after a capture, so the next one can start only once the pointer has left
    // the object.
    if (clicked || isWaiting) return;
    clicked = true;
    ShowLabel("Waiting");
    isWaiting = true;
}

void GamepadButtonSetup::OnHover(bool isOver) {
    if (isOver) return;
    clicked = false;
    ShowLabel(ToInputName(inputName));
    isWaiting = false;
}

std::string GamepadButtonSetup::ToInputName(std::string input) {
    const std::string word = "Joystick";
    // One pass, like a plain replace: text joined by a removal is not searched again.
    for (size_t at = 0; (at = input.find(word, at)) != std::string::npos;) input.erase(at, word.size());
    return input;
}

void GamepadButtonSetup::Update() {
    if (!isWaiting) return;
    // The lowest pressed number wins, ahead of the axes; button 3 is stored as JoystickButton3 and
    // shown as Button3.
    for (int i = 0; i < 20; ++i) {
        if (!DeviceInput::JoystickButtonDown(i)) continue;
        inputName = "JoystickButton" + std::to_string(i);
        ShowLabel(ToInputName(inputName));
        isWaiting = false;
        if (i == 8 || i == 9) Log::Info("BUTON " + std::to_string(i) + " basildi");
        return;
    }
    if (DeviceInput::Axis(InputNames::throttleInput) != 0) inputName = InputNames::leftStickY;
    else if (DeviceInput::Axis(InputNames::steerInput) != 0) inputName = InputNames::leftStickX;
    else return;
    ShowLabel(inputName);
    isWaiting = false;
}
