#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Widget;

/// Sets its widget's alpha to 0 when disabled, so the next fade-in starts from 0.
class ResetUIAlphaOnDisable : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnDisable() override;

private:
    Ref<Widget> widget_;
};
