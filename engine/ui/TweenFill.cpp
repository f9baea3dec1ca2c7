/*
 * Drives a sprite's fill amount from from to to on each OnUpdate; with no sprite, reads give 0 and
 * writes do nothing.
 */
#include "engine/ui/TweenFill.h"

#include "engine/core/Mathf.h"

UIBasicSprite* TweenFill::target() {
    if (!cached_ || !target_) {
        cached_ = true;
        // Looks on this object alone: unlike TweenAlpha and TweenColor, there is no fallback to
        // children.
        UIBasicSprite* t = GetComponent<UIBasicSprite>();
        target_ = t;
    }
    return target_.get();
}

float TweenFill::value() {
    UIBasicSprite* s = target();
    return s ? s->fillAmount() : 0.0f;
}

void TweenFill::setValue(float v) {
    if (UIBasicSprite* s = target()) s->setFillAmount(v);
}

void TweenFill::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    setValue(Mathf::LerpUnclamped(from, to, f));
}

TweenFill* TweenFill::Begin(GameObject* go, float duration, float target, float delay) {
    TweenFill* comp = UITweener::Begin<TweenFill>(go, duration, delay);
    comp->from = comp->value();
    comp->to = target;
    comp->FinishIfInstant();
    return comp;
}
