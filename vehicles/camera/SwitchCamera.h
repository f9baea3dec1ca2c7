#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TouchReceiver.h"

/// The HUD's camera-cycle button: a click moves the race camera to its next view.
class SwitchCamera : public Behaviour, public TouchReceiver {
public:
    bool takesStepCallbacks() const override { return false; }
    /// Cycles the race camera (and saves the choice) unless the race is over.
    void OnClick() override;
};
