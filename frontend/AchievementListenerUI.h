#pragma once
#include "engine/core/Behaviour.h"

/// Marks the achievements screen's root; it has no behaviour of its own.
class AchievementListenerUI : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }
};
