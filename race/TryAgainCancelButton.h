#pragma once
#include "engine/core/Behaviour.h"

/// The time-up window's give-up button: it ends the run there and then through the game-over
/// state (with its result and rewards), once per opening of the window.
class TryAgainCancelButton : public Behaviour {
public:
    /// In Timeout, the first press sends the race to GameOver; otherwise nothing.
    void OnClick();
    /// The button has acted since its window opened.
    bool used() const { return used_; }
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override { used_ = false; }

private:
    bool used_ = false;
};
