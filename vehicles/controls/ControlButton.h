#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TouchReceiver.h"
#include "vehicles/controls/ControlButtonType.h"

/// An on-screen driving control (its object carries a hit box): every frame it writes
/// whether the widget kit reports its object as pressed into the shared input flag of its type.
/// A press or release is written at once; a button switched off releases its flag.
class ControlButton : public Behaviour, public TouchReceiver {
public:
    ControlButtonType button = ControlButtonType::Forward;
    /// Whether a touch that went down on this object is still down (as last seen).
    bool pressed = false;

    /// Writes `pressed` into the flag of `button` (a type outside the six writes nothing).
    void Apply() const;
    void OnPress(bool isPressed) override;

protected:
    void Update() override;
    void OnDisable() override;
};
