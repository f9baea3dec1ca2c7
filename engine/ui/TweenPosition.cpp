/*
 * Moves an object between two points, in world or local space as worldSpace says, writing the
 * transform on each OnUpdate.
 */
#include "engine/ui/TweenPosition.h"

#include "engine/core/Transform.h"

Vector3 TweenPosition::value() const { return worldSpace ? transform()->position() : transform()->localPosition(); }

void TweenPosition::setValue(Vector3 v) {
    if (worldSpace) transform()->setPosition(v);
    else transform()->setLocalPosition(v);
}

void TweenPosition::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    setValue(Vector3::LerpUnclamped(from, to, f));
}

TweenPosition* TweenPosition::Begin(GameObject* go, float duration, Vector3 pos, bool world) {
    TweenPosition* comp = UITweener::Begin<TweenPosition>(go, duration);
    // Must come before value(), which reads worldSpace to choose the space that from is measured
    // in.
    comp->worldSpace = world;
    comp->from = comp->value();
    comp->to = pos;
    comp->FinishIfInstant();
    return comp;
}
