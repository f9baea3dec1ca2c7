#pragma once
#include "engine/core/Quaternion.h"
#include "engine/ui/PropertyAnimation.h"

/// Turns an object (local rotation) between two sets of Euler angles in degrees.
class RotationAnimation : public PropertyAnimation {
public:
    Vector3 from;
    Vector3 to;
    /// Interpolate spherically between the two rotations (false: angle by angle).
    bool quaternionLerp = false;

    Quaternion value() const;
    void setValue(const Quaternion& q);

    /// Tweens go from its rotation to `rot` over `duration` seconds.
    static RotationAnimation* Begin(GameObject* go, float duration, const Quaternion& rot);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
