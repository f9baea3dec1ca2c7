#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// A plain chase camera behind and above a target (development drives).
class ChaseCamera : public Behaviour {
public:
    Ref<Transform> target;
    float distance = 6.5f;    // m behind
    float height = 2.4f;      // m above
    float lookHeight = 1.0f;  // m above the target's origin
    float follow = 6.0f;      // 1/s

    /// Puts the camera at its place behind the target at once.
    void Snap();

protected:
    void LateUpdate() override;

private:
    Vector3 Desired() const;
};
