#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The tap-to-play panel: brings the in-game panel back when it shows, and resumes the race
/// when tapped.
class TapToPlay : public Behaviour {
public:
    Ref<GameObject> tapToPlayPanel;

    /// Tap-to-play panel off, then OnGamePaused(false).
    void OnClick();
    bool takesStepCallbacks() const override { return false; }

protected:
    /// The level's in-game panel on (the race is still paused).
    void OnEnable() override;
};
