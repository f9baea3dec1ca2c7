#pragma once
#include "engine/core/Behaviour.h"

/// Marks the scroll view that the tiles of a nested scroll view hand their drags to.
class UIParentScrollView : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }
};
