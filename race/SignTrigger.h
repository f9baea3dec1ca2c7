#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/ContactHandler.h"
#include "race/SignType.h"

/// A corner-sign trigger: while armed (enabled), the player's car entering it tells the level
/// manager which sign to show and which trigger to arm next (the list wraps), then disarms.
class SignTrigger : public Behaviour, public ContactHandler {
public:
    int ind = 0;  // position in the level manager's sign list (set by it)
    SignType sign = SignType::EasyLeft;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnTriggerEnter(Collider* other) override;
};
