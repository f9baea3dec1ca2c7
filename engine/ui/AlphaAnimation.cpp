/*
 * Fades a LayoutRect by writing an interpolated alpha on each tween update, starting from the
 * alpha found when Begin() runs.
 */
#include "engine/ui/AlphaAnimation.h"

#include "engine/core/Math.h"

LayoutRect* AlphaAnimation::target() {
    if (!cached_ || !target_) {
        cached_ = true;
        LayoutRect* t = GetComponent<LayoutRect>();
        if (!t) t = GetComponentInChildren<LayoutRect>();
        target_ = t;
    }
    return target_.get();
}

float AlphaAnimation::value() {
    LayoutRect* r = target();
    return r ? r->alpha() : 0.0f;
}

void AlphaAnimation::setValue(float v) {
    if (LayoutRect* r = target()) r->setAlpha(v);
}

void AlphaAnimation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    // The factor is not clamped: going from 0 to 1, a factor of 1.1 sets 1.1.
    setValue(Math::LerpUnclamped(from, to, f));
}

AlphaAnimation* AlphaAnimation::Begin(GameObject* go, float duration, float target, float delay) {
    AlphaAnimation* comp = PropertyAnimation::Begin<AlphaAnimation>(go, duration, delay);
    // Read before the tween moves anything; without a rect the start is 0.
    comp->from = comp->value();
    comp->to = target;
    comp->FinishIfInstant();
    return comp;
}
