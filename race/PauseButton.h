#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The playing HUD's pause button: shows the pause overlay and announces the pause, unless the
/// player's car is being put back on the road.
class PauseButton : public Behaviour {
public:
    Ref<GameObject> pausePanel;

    /// Nothing during a recovery of the car; otherwise `pausePanel` on and OnGamePaused(true).
    void OnClick();
    bool takesStepCallbacks() const override { return false; }
};
