#pragma once
#include "engine/core/Behaviour.h"
#include "engine/physics/ContactHandler.h"

/// A trigger volume on the track: when the replaying player car enters it, the replay camera
/// moves to its next trackside point.
class ReplayCameraTrigger : public Behaviour, public ContactHandler {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnTriggerEnter(Collider* other) override;
};
