#pragma once
#include "engine/core/Behaviour.h"

/// Marks the invite button of a friends window; the game has no friends feature, so it does
/// nothing.
class InviteFriendsButton : public Behaviour {
public:
    bool takesStepCallbacks() const override { return false; }
};
