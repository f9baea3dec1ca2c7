/*
 * Tints the widget that target() finds by writing a blend of from and to on each OnUpdate; with no
 * widget, reads give white and writes do nothing.
 */
#include "engine/ui/TweenColor.h"

#include "engine/core/Mathf.h"

UIWidget* TweenColor::target() {
    if (!cached_ || !target_) {
        cached_ = true;
        UIWidget* t = GetComponent<UIWidget>();
        if (!t) t = GetComponentInChildren<UIWidget>();
        target_ = t;
    }
    return target_.get();
}

Color TweenColor::value() {
    UIWidget* w = target();
    return w ? w->color() : Color::white();
}

void TweenColor::setValue(Color v) {
    if (UIWidget* w = target()) w->setColor(v);
}

void TweenColor::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    setValue(Color::LerpUnclamped(from, to, f));
}

TweenColor* TweenColor::Begin(GameObject* go, float duration, Color target, float delay) {
    TweenColor* comp = UITweener::Begin<TweenColor>(go, duration, delay);
    // Reads the colour showing now, so the new fade starts from there without a jump.
    comp->from = comp->value();
    comp->to = target;
    comp->FinishIfInstant();
    return comp;
}
