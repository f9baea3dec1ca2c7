#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

/// The options panel's back button: returns to the pause panel, leaving the clock as it is.
class IngameOptionsBackButton : public Behaviour {
public:
    Ref<GameObject> optionsPanel;
    Ref<GameObject> pausePanel;

    /// Options panel off, pause panel on.
    void OnClick();
    bool takesStepCallbacks() const override { return false; }
};
