/*
 * Turns press, hover and drag notifications into a state, and each state into a tint on the
 * target's widget through a TweenColor. Init() records the widget's colour as the normal look, so
 * it has to run before the first tint is applied; SetState() sees to that. The enabled state comes
 * from both the component and its collider, if there is one.
 */
#include "engine/ui/UIButtonColor.h"

#include "engine/ui/TweenColor.h"
#include "engine/ui/UICamera.h"
#include "engine/ui/UICollider.h"
#include "engine/ui/UIWidget.h"

GameObject* UIButtonColor::target() const {
    GameObject* t = tweenTarget.get();
    return t ? t : gameObject();
}

void UIButtonColor::Init() {
    if (initialized_) return;
    // Wait for the target's widget: its colour is the normal look.
    if (GameObject* t = target())
        if (UIWidget* w = t->GetComponent<UIWidget>()) {
            defaultColor_ = w->color();
            initialized_ = true;
        }
}

Color UIButtonColor::defaultColor() {
    Init();
    return defaultColor_;
}

void UIButtonColor::setDefaultColor(Color c) {
    Init();
    defaultColor_ = c;
    // Only the Normal state shows this colour; the others pick it up on their way back to Normal.
    if (state_ == State::Normal) SetState(State::Normal, true);
}

bool UIButtonColor::isEnabled() const {
    if (!isActiveAndEnabled()) return false;
    UICollider* c = GetComponent<UICollider>();
    return !c || c->enabled();
}

void UIButtonColor::setIsEnabled(bool e) {
    if (isEnabled() == e) return;
    // With a collider, the component stays on and can show the disabled tint; without one, the
    // component itself is switched off.
    if (UICollider* c = GetComponent<UICollider>()) {
        c->setEnabled(e);
        SetState(e ? State::Normal : State::Disabled, false);
    } else {
        setEnabled(e);
    }
}

void UIButtonColor::SetState(State s, bool instant) {
    Init();
    state_ = s;
    OnStateChanged(s, instant);
}

void UIButtonColor::OnStateChanged(State s, bool instant) {
    GameObject* t = target();
    if (!t || !t->GetComponent<UIWidget>()) return;
    Color c = s == State::Hover ? hover : s == State::Pressed ? pressed : s == State::Disabled ? disabledColor : defaultColor_;
    TweenColor* tw = TweenColor::Begin(t, instant ? 0.0f : duration, c);
    // Keeps the fade independent of the time scale.
    if (!instant) tw->ignoreTimeScale = true;
}

void UIButtonColor::Start() { Init(); }

void UIButtonColor::OnEnable() {
    Init();
    if (!isEnabled()) SetState(State::Disabled, true);
    else if (UICamera::hoveredObject() == gameObject()) SetState(State::Hover, true);
    else SetState(State::Normal, true);
}

void UIButtonColor::OnDisable() {
    // A button switched off mid-press must not stay tinted.
    if (!initialized_) return;
    if (GameObject* t = target())
        if (UIWidget* w = t->GetComponent<UIWidget>()) {
            // Stopped first, or a running tween could write its colour over the one set next.
            if (TweenColor* tc = t->GetComponent<TweenColor>()) tc->Stop();
            w->setColor(state_ == State::Disabled ? disabledColor : defaultColor_);
        }
}

void UIButtonColor::OnPress(bool isPressed) {
    if (!isEnabled()) return;
    if (isPressed) SetState(State::Pressed, false);
    else if (UICamera::currentTouch && UICamera::currentTouch->isMouse &&
             UICamera::currentTouch->current.get() == gameObject())
        SetState(State::Hover, false);
    else
        SetState(State::Normal, false);
}

void UIButtonColor::OnHover(bool isOver) {
    if (!isEnabled()) return;
    SetState(isOver ? State::Hover : State::Normal, false);
}

void UIButtonColor::OnDragEnd() {
    // ProcessTouch sends this ahead of OnPress(false), which may then choose Hover.
    if (isEnabled() && state_ == State::Pressed) SetState(State::Normal, false);
}
