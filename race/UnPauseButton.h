#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The pause panel's continue button: leaves the pause through the tap-to-play panel.
class UnPauseButton : public Behaviour {
public:
    Ref<GameObject> pausePanel;
    Ref<GameObject> tapToPlayPanel;

    /// Pause panel off, tap-to-play panel on (the race stays paused until the tap).
    void OnClick();
    bool takesStepCallbacks() const override { return false; }
};
