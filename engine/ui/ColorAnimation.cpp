/*
 * Tints a widget by blending between two colours on each tween update, with the start colour taken
 * from the widget when Begin() runs.
 */
#include "engine/ui/ColorAnimation.h"

#include "engine/core/Math.h"

Widget* ColorAnimation::target() {
    // A widget that was destroyed, or not found earlier, is searched for again on the next call.
    if (!cached_ || !target_) {
        cached_ = true;
        Widget* t = GetComponent<Widget>();
        if (!t) t = GetComponentInChildren<Widget>();
        target_ = t;
    }
    return target_.get();
}

Color ColorAnimation::value() {
    Widget* w = target();
    return w ? w->color() : Color::white();
}

void ColorAnimation::setValue(Color v) {
    if (Widget* w = target()) w->setColor(v);
}

void ColorAnimation::OnUpdate(float f, bool isFinished) {
    (void)isFinished;
    setValue(Color::LerpUnclamped(from, to, f));
}

ColorAnimation* ColorAnimation::Begin(GameObject* go, float duration, Color target, float delay) {
    ColorAnimation* comp = PropertyAnimation::Begin<ColorAnimation>(go, duration, delay);
    // Starting from the colour shown now avoids a jump when a fade is cut short.
    comp->from = comp->value();
    comp->to = target;
    comp->FinishIfInstant();
    return comp;
}
