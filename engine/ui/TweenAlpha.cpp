/*
 * Fades the rect that target() finds by writing a blend of from and to on each OnUpdate; with no
 * rect, reads give 0 and writes do nothing.
 */
#include "engine/ui/TweenAlpha.h"

#include "engine/core/Mathf.h"

UIRect* TweenAlpha::target() {
    // While target_ is empty the search repeats on each call, so a rect added later is picked up.
    if (!cached_ || !target_) {
        cached_ = true;
        UIRect* t = GetComponent<UIRect>();
        if (!t) t = GetComponentInChildren<UIRect>();
        target_ = t;
    }
    return target_.get();
}

float TweenAlpha::value() {
    UIRect* r = target();
    return r ? r->alpha() : 0.0f;
}

void TweenAlpha::setValue(float v) {
    if (UIRect* r = target()) r->setAlpha(v);
}

void TweenAlpha::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    setValue(Mathf::LerpUnclamped(from, to, f));
}

TweenAlpha* TweenAlpha::Begin(GameObject* go, float duration, float target, float delay) {
    TweenAlpha* comp = UITweener::Begin<TweenAlpha>(go, duration, delay);
    comp->from = comp->value();
    comp->to = target;
    comp->FinishIfInstant();
    return comp;
}
