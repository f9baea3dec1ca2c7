#pragma once
#include "engine/core/Behaviour.h"

/// The time-up window's give-up button: it ends the run there and then (game over with its
/// result and rewards), so nothing afterwards evaluates it a second time.
class TryAgainCancelButton : public Behaviour {
public:
    /// Outside Started: the race goes to GameOver. In Started it does nothing.
    void OnClick();
    bool takesStepCallbacks() const override { return false; }
};
