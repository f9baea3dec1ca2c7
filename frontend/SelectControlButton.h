#pragma once
#include "engine/core/Behaviour.h"

/// The go button of the control-selection window: closes that window, then goes as the garage's
/// go button does, without an interstitial, the race loading 1.5 s later.
class SelectControlButton : public Behaviour {
public:
    static constexpr float kLaunchDelay = 1.5f;
    /// Not read.
    bool assistActive = true;
    void OnClick();
};
