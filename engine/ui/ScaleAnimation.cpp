/*
 * Drives the object's local scale from the base tween's blend, which is not clamped here, so a
 * curve that leaves 0..1 overshoots.
 */
#include "engine/ui/ScaleAnimation.h"

#include "engine/core/Transform.h"

Vector3 ScaleAnimation::value() const { return transform()->localScale(); }

void ScaleAnimation::setValue(Vector3 v) { transform()->setLocalScale(v); }

void ScaleAnimation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    setValue(Vector3::LerpUnclamped(from, to, f));
}

ScaleAnimation* ScaleAnimation::Begin(GameObject* go, float duration, Vector3 scale) {
    ScaleAnimation* comp = PropertyAnimation::Begin<ScaleAnimation>(go, duration);
    comp->from = comp->value();
    comp->to = scale;
    // Comes last because an instant finish applies the end value and needs both scales set.
    comp->FinishIfInstant();
    return comp;
}
