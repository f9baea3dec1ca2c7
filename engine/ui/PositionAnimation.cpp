/*
 * Tweens a transform's position between two points, in local or world space.
 */
#include "engine/ui/PositionAnimation.h"

#include "engine/core/Transform.h"

Vector3 PositionAnimation::value() const { return worldSpace ? transform()->position() : transform()->localPosition(); }

void PositionAnimation::setValue(Vector3 v) {
    if (worldSpace) transform()->setPosition(v);
    else transform()->setLocalPosition(v);
}

void PositionAnimation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    // Unclamped, so a curve may overshoot: 1.1 on the way from 0 to 100 gives 110.
    setValue(Vector3::LerpUnclamped(from, to, f));
}

PositionAnimation* PositionAnimation::Begin(GameObject* go, float duration, Vector3 pos, bool world) {
    PositionAnimation* comp = PropertyAnimation::Begin<PositionAnimation>(go, duration);
    // Must precede value(), which reads worldSpace to choose the space of the starting point.
    comp->worldSpace = world;
    comp->from = comp->value();
    comp->to = pos;
    // Needs both end points set, since a zero duration applies `to` right here.
    comp->FinishIfInstant();
    return comp;
}
