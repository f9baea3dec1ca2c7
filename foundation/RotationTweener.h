#pragma once
#include <functional>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "foundation/KelTweener.h"

class GridLayout;
class RotationAnimation;
class Transform;

/// Turns its object between two sets of Euler angles (degrees); with `quaternion` the kit
/// interpolates the rotations spherically. Enabling snaps it to `from`.
class RotationTweener : public KelTweener {
public:
    Vector3 from{0, 0, 0};
    Vector3 to{0, 0, 0};
    bool quaternion = false;
    Ref<RotationAnimation> tweener;
    Ref<Transform> mTrans;
    Ref<GridLayout> mTable;

    /// A pass from the current rotation toward the rotation of `to`.
    void Tween();
    /// A pass back to the rotation of `from`; -1 waits the own `delay`.
    void Reverse(float m_delay);
    /// Deactivates the object.
    void Hide();
    /// A backward pass, and the object deactivated after duration + delay + hideDelay.
    void ReverseAndHide(float reverseDelay, float hideDelay);
    /// One pass toward ad-hoc Euler angles (the fields stay as they are); `action` runs at its end.
    void NewTween(Vector3 m_to, float m_duration, float m_delay, bool m_quaternionLerp, Style m_style,
                  std::function<void()> action);
    /// The object's world rotation = the rotation of `from`.
    void ResetVals();
    /// The rotation of Euler angles in degrees.
    static Quaternion convertToQuaternion(Vector3 euler) { return Quaternion::Euler(euler); }
    Transform* cachedTransform();

protected:
    void OnEnable() override;
};
