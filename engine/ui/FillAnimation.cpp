/*
 * Animates a sprite's fill amount, reading the start value when Begin() runs and writing the blend
 * on each update.
 */
#include "engine/ui/FillAnimation.h"

#include "engine/core/Math.h"

SpriteBase* FillAnimation::target() {
    if (!cached_ || !target_) {
        cached_ = true;
        // Only the object's own sprite is used; children are not searched.
        SpriteBase* t = GetComponent<SpriteBase>();
        target_ = t;
    }
    return target_.get();
}

float FillAnimation::value() {
    SpriteBase* s = target();
    return s ? s->fillAmount() : 0.0f;
}

void FillAnimation::setValue(float v) {
    if (SpriteBase* s = target()) s->setFillAmount(v);
}

void FillAnimation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    // With from 0.2 and to 1, a factor of 0.5 sets 0.6.
    setValue(Math::LerpUnclamped(from, to, f));
}

FillAnimation* FillAnimation::Begin(GameObject* go, float duration, float target, float delay) {
    FillAnimation* comp = PropertyAnimation::Begin<FillAnimation>(go, duration, delay);
    comp->from = comp->value();
    comp->to = target;
    comp->FinishIfInstant();
    return comp;
}
