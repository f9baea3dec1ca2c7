#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchReceiver.h"
#include "vehicles/controls/ControlButtonType.h"

class TextLabel;

/// A gamepad binding capture on an object with a hit box: after a click it waits for a
/// gamepad button or stick and shows the captured name in the label among its children.
class GamepadButtonSetup : public Behaviour, public TouchReceiver {
public:
    ControlButtonType button = ControlButtonType::Forward;
    /// The label among its children, found on first use.
    Ref<TextLabel> m_label;
    std::string inputName = "Buton 1";
    bool isWaiting = false;
    bool clicked = false;

    /// Starts waiting for a gamepad input (ignored while already waiting).
    void OnClick() override;
    /// Leaving the object stops waiting and shows the last captured name.
    void OnHover(bool isOver) override;
    /// The input name without "Joystick".
    static std::string ToInputName(std::string input);

protected:
    void Update() override;

private:
    void ShowLabel(const std::string& text);
};
