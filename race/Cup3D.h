#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Color.h"
#include "foundation/CupType.h"

/// The 3D cup of the results screen: tinted by the cup won before it is shown.
class Cup3D : public Behaviour {
public:
    Color gold{1.0f, 235.0f / 255.0f, 4.0f / 255.0f, 1.0f};
    Color silver{0.5f, 0.5f, 0.5f, 1.0f};
    Color bronz{1.0f, 1.0f, 1.0f, 1.0f};

    /// Colours the cup object's renderer (its own material) with the cup's colour.
    void SetCup(CupType cup);
    bool takesStepCallbacks() const override { return false; }
};
