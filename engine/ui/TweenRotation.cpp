/*
 * Turns an object's local rotation between two sets of Euler angles.
 */
#include "engine/ui/TweenRotation.h"

#include "engine/core/Transform.h"

Quaternion TweenRotation::value() const { return transform()->localRotation(); }

void TweenRotation::setValue(const Quaternion& q) { transform()->setLocalRotation(q); }

void TweenRotation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    // The Euler branch blends plain numbers, so z from 0 to 360 passes 180 at f = 0.5; the slerp
    // sees equal orientations there and stays still.
    if (quaternionLerp) setValue(Quaternion::SlerpUnclamped(Quaternion::Euler(from), Quaternion::Euler(to), f));
    else setValue(Quaternion::Euler(Vector3::LerpUnclamped(from, to, f)));
}

TweenRotation* TweenRotation::Begin(GameObject* go, float duration, const Quaternion& rot) {
    TweenRotation* comp = UITweener::Begin<TweenRotation>(go, duration);
    comp->from = comp->value().eulerAngles();
    comp->to = rot.eulerAngles();
    comp->FinishIfInstant();
    return comp;
}
