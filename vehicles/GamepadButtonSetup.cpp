/*
 * Captures one gamepad binding: a click starts the wait, Update polls until a button or stick
 * responds, and moving the pointer away cancels it.
 */
#include "vehicles/GamepadButtonSetup.h"

#include "engine/core/Log.h"
#include "vehicles/DeviceInput.h"
#include "vehicles/InputNames.h"

void GamepadButtonSetup::OnClick() {
    // A finished capture leaves clicked set, so another capture can't start until the pointer has
    // left.
    if (clicked || isWaiting) return;
    clicked = true;
    m_label = "Waiting";
    isWaiting = true;
}

void GamepadButtonSetup::OnHover(bool isOver) {
    if (isOver) return;
    clicked = false;
    m_label = ToInputName(inputName);
    isWaiting = false;
}

// Removes every occurrence of the word, so "JoystickButton3" becomes "Button3".
std::string GamepadButtonSetup::ToInputName(std::string input) {
    const std::string word = "Joystick";
    for (size_t at; (at = input.find(word)) != std::string::npos;) input.erase(at, word.size());
    return input;
}

void GamepadButtonSetup::Update() {
    if (!isWaiting) return;
    // Buttons are tested before sticks and the lowest index wins when several go down in the same
    // frame.
    for (int i = 0; i < 20; ++i) {
        if (!DeviceInput::JoystickButtonDown(i)) continue;
        inputName = "JoystickButton" + std::to_string(i);
        m_label = ToInputName(inputName);
        isWaiting = false;
        if (i == 8 || i == 9) Log::Info("BUTON " + std::to_string(i) + " basildi");
        return;
    }
    if (DeviceInput::Axis(InputNames::throttleInput) != 0) inputName = InputNames::leftStickY;
    else if (DeviceInput::Axis(InputNames::steerInput) != 0) inputName = InputNames::leftStickX;
    else return;
    m_label = inputName;
    isWaiting = false;
}
