/*
 * Scales an object by writing a blend of from and to into its local scale.
 */
#include "engine/ui/TweenScale.h"

#include "engine/core/Transform.h"

Vector3 TweenScale::value() const { return transform()->localScale(); }

void TweenScale::setValue(Vector3 v) { transform()->setLocalScale(v); }

void TweenScale::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    // Unclamped, so f = 1.1 between 1 and 2 gives 2.1, an overshoot.
    setValue(Vector3::LerpUnclamped(from, to, f));
}

TweenScale* TweenScale::Begin(GameObject* go, float duration, Vector3 scale) {
    TweenScale* comp = UITweener::Begin<TweenScale>(go, duration);
    comp->from = comp->value();
    comp->to = scale;
    comp->FinishIfInstant();
    return comp;
}
