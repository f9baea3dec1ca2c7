/*
 * Tracks a touch state and tints the target widget to match. Touch handlers and OnEnable() choose
 * the state, and SetState() stores it and calls the virtual OnStateChanged(), which starts a
 * colour tween. Init() has to read the widget's colour before the first tint, or a tinted colour
 * would become the normal look.
 */
#include "engine/ui/ButtonTint.h"

#include "engine/ui/ColorAnimation.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/Widget.h"

GameObject* ButtonTint::target() const {
    GameObject* t = tweenTarget.get();
    return t ? t : gameObject();
}

void ButtonTint::Init() {
    if (initialized_) return;
    // Wait for the target's widget: its colour is the normal look.
    if (GameObject* t = target())
        if (Widget* w = t->GetComponent<Widget>()) {
            defaultColor_ = w->color();
            initialized_ = true;
        }
}

Color ButtonTint::defaultColor() {
    Init();
    return defaultColor_;
}

void ButtonTint::setDefaultColor(Color c) {
    // Capturing first matters: once Init() has succeeded it does nothing, so it cannot overwrite
    // the colour given here.
    Init();
    defaultColor_ = c;
    if (state_ == State::Normal) SetState(State::Normal, true);
}

bool ButtonTint::isEnabled() const {
    if (!isActiveAndEnabled()) return false;
    HitBox* c = GetComponent<HitBox>();
    // An object without a HitBox counts as enabled as long as the component itself is active.
    return !c || c->enabled();
}

void ButtonTint::setIsEnabled(bool e) {
    if (isEnabled() == e) return;
    if (HitBox* c = GetComponent<HitBox>()) {
        c->setEnabled(e);
        SetState(e ? State::Normal : State::Disabled, false);
    } else {
        setEnabled(e);
    }
}

void ButtonTint::SetState(State s, bool instant) {
    Init();
    state_ = s;
    OnStateChanged(s, instant);
}

void ButtonTint::OnStateChanged(State s, bool instant) {
    GameObject* t = target();
    if (!t || !t->GetComponent<Widget>()) return;
    Color c = s == State::Hover ? hover : s == State::Pressed ? pressed : s == State::Disabled ? disabledColor : defaultColor_;
    ColorAnimation* tw = ColorAnimation::Begin(t, instant ? 0.0f : duration, c);
    // Touch feedback keeps its speed when game time is slowed or paused.
    if (!instant) tw->ignoreTimeScale = true;
}

void ButtonTint::Start() { Init(); }

void ButtonTint::OnEnable() {
    Init();
    // Disabled is tested before hover, so a pointer resting on a disabled button does not light it
    // up.
    if (!isEnabled()) SetState(State::Disabled, true);
    else if (TouchRouter::hoveredObject() == gameObject()) SetState(State::Hover, true);
    else SetState(State::Normal, true);
}

// Puts the colour back directly, without a tween. state_ is left alone, since OnEnable() chooses a
// new one.
void ButtonTint::OnDisable() {
    // A button switched off mid-press must not stay tinted.
    if (!initialized_) return;
    if (GameObject* t = target())
        if (Widget* w = t->GetComponent<Widget>()) {
            // A tween left running could write over the colour set on the next line.
            if (ColorAnimation* tc = t->GetComponent<ColorAnimation>()) tc->Stop();
            w->setColor(state_ == State::Disabled ? disabledColor : defaultColor_);
        }
}

// On release, only a mouse still over this object goes back to Hover; a finger leaves nothing
// hovering, so it goes to Normal.
void ButtonTint::OnPress(bool isPressed) {
    if (!isEnabled()) return;
    if (isPressed) SetState(State::Pressed, false);
    else if (TouchRouter::activePointer && TouchRouter::activePointer->isMouse &&
             TouchRouter::activePointer->current.get() == gameObject())
        SetState(State::Hover, false);
    else
        SetState(State::Normal, false);
}

void ButtonTint::OnHover(bool isOver) {
    if (!isEnabled()) return;
    SetState(isOver ? State::Hover : State::Normal, false);
}

void ButtonTint::OnDragEnd() {
    // Only a pressed look is cleared; a Hover state already set by the release stays.
    if (isEnabled() && state_ == State::Pressed) SetState(State::Normal, false);
}
