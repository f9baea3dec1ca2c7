#pragma once
#include "engine/core/Behaviour.h"

/// Gives its widget a touch area 1.2 times its size (a new hit box each time it is enabled).
class UIColliderFix : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
