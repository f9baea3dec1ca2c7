#pragma once
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"

/// A button of the pop-up: a press closes the pop-up first, then runs the button's action (so
/// the action may open the next pop-up).
class PopUpMsgButton : public Behaviour {
public:
    /// Set by each pop-up message; none: the press only closes.
    std::function<void()> action;

    /// Puts the text into the first label among its children.
    void SetTitle(const std::string& title);
    /// Bound to the kit button's click.
    void OnClick();

    bool takesStepCallbacks() const override { return false; }
};
