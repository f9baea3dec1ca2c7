#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/ContactHandler.h"

/// The arena's checkpoint: whatever enters it is reported to the level manager, which decides
/// whether it counts.
class CheckpointTrigger : public Behaviour, public ContactHandler {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnTriggerEnter(Collider* other) override;
};
