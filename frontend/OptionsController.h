#pragma once
#include "engine/core/Behaviour.h"

/// On the options screen: hooks the options' widgets to the game manager while the screen shows
/// and saves the options when it goes away.
class OptionsController : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
    void OnDisable() override;
};
