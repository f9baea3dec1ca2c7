#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ScaleTweener;

/// On the licence entry: 1.5 s after it is shown it pulses while licence courses wait.
class LicenseMapButton : public Behaviour {
public:
    static constexpr float kCheckDelay = 1.5f;

    /// Starts the pulse when licence courses are waiting.
    void Animasyon();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Ref<ScaleTweener> pulse_;
};
