#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactHandler.h"

class Collider;

/// A trigger volume on the track: when the replaying player car enters it, the replay camera
/// moves to its next trackside point. A car whose body has several colliders counts once: the
/// trigger reacts when the first of them comes in.
class ReplayCameraTrigger : public Behaviour, public ContactHandler {
public:
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnTriggerEnter(Collider* other) override;
    void OnTriggerExit(Collider* other) override;
    void OnDisable() override { inside_.clear(); }

private:
    std::vector<Ref<Collider>> inside_;  // the replaying car's colliders in the volume
};
