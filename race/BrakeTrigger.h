#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/ContactHandler.h"

/// The brake zone of a brake course: the player's car entering it starts the brake hint.
class BrakeTrigger : public Behaviour, public ContactHandler {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnTriggerEnter(Collider* other) override;
};
