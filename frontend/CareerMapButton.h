#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ScaleTweener;

/// On the career entry: 1.5 s after it is shown it pulses for a player who holds a licence and
/// has not completed a career event yet; for anyone else it switches itself off.
class CareerMapButton : public Behaviour {
public:
    static constexpr float kCheckDelay = 1.5f;

    /// The pulse check.
    void Animasyon();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Ref<ScaleTweener> pulse_;
};
