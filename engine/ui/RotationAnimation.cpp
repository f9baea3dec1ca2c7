/*
 * Feeds the base tween's blend into the object's local rotation; Begin reads the current angles as
 * the start before it lets a non-positive duration finish.
 */
#include "engine/ui/RotationAnimation.h"

#include "engine/core/Transform.h"

Quaternion RotationAnimation::value() const { return transform()->localRotation(); }

void RotationAnimation::setValue(const Quaternion& q) { transform()->setLocalRotation(q); }

void RotationAnimation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    // Without quaternionLerp each angle runs straight, so 350 to 10 degrees passes 180 at half way
    // instead of crossing 0.
    if (quaternionLerp) setValue(Quaternion::SlerpUnclamped(Quaternion::Euler(from), Quaternion::Euler(to), f));
    else setValue(Quaternion::Euler(Vector3::LerpUnclamped(from, to, f)));
}

RotationAnimation* RotationAnimation::Begin(GameObject* go, float duration, const Quaternion& rot) {
    RotationAnimation* comp = PropertyAnimation::Begin<RotationAnimation>(go, duration);
    comp->from = comp->value().eulerAngles();
    comp->to = rot.eulerAngles();
    comp->FinishIfInstant();
    return comp;
}
