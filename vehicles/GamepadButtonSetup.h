#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "vehicles/ControlButtonType.h"

// Until the UI kit has buttons, sliders and switches, the widget state this would show is kept
// in plain fields; the UI issue binds them to real widgets.
/// A gamepad binding capture: after a click it waits for a gamepad button or stick.
class GamepadButtonSetup : public Behaviour {
public:
    ControlButtonType button = ControlButtonType::Forward;
    std::string m_label;
    std::string inputName = "Buton 1";
    bool isWaiting = false;
    bool clicked = false;

    void OnClick();
    void OnHover(bool isOver);
    /// The input name without "Joystick".
    static std::string ToInputName(std::string input);

protected:
    void Update() override;
};
