#pragma once
#include "engine/core/Behaviour.h"
#include "engine/ui/TouchReceiver.h"

/// The HUD's look-back button: the race camera looks back while it is held.
class SwiitchBackCamera : public Behaviour, public TouchReceiver {
public:
    bool takesStepCallbacks() const override { return false; }
    /// Press starts the look-back, release ends it.
    void OnPress(bool pressed) override;
};
