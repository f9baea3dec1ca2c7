#pragma once
#include "engine/core/Behaviour.h"
#include "vehicles/ControlButtonType.h"

/// An on-screen driving control: every frame it writes whether it is pressed into the shared
/// input flag of its type. `pressed` is what the UI kit reports for the control's object (set by
/// the widget once the UI kit wires it; tests set it directly).
class ControlButton : public Behaviour {
public:
    ControlButtonType button = ControlButtonType::Forward;
    bool pressed = false;

    /// Writes `pressed` into the flag of `button` (a type outside the six writes nothing).
    void Apply() const;

protected:
    void Update() override { Apply(); }
};
