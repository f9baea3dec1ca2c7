#pragma once
#include "engine/core/Behaviour.h"

/// A pop-up window's close button: back to the main screen (the scene binds the kit button's
/// click to OnClick).
class ClosePopupButton : public Behaviour {
public:
    void OnClick();
    bool takesStepCallbacks() const override { return false; }
};
