/*
 * Runs colour tweens on one target, a widget, a material or a light, which Cache picks once.
 * Tween, Reverse and NewTween start a ColorAnimation through Begin and then configure it. For a
 * material or light, LateUpdate works out the animation's colour and writes it to the target; it
 * leaves widgets alone. A positive timer adds a coroutine that turns the current tween back and
 * forth.
 */
#include "foundation/ColorTweener.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/ColorAnimation.h"
#include "engine/ui/Widget.h"
#include "foundation/Yielders.h"

void ColorTweener::OnEnable() {
    // Runs in manual mode too, so each enable puts the start colour back.
    ResetVals();
    if (!manual) Tween();
}

ColorAnimation* ColorTweener::Begin(float length, Color target) {
    ColorAnimation* t = ColorAnimation::Begin(gameObject(), length, target);
    // Without a widget the kit tween starts from white; a material or light starts from its own colour.
    if (!mWidget && (mMat || mLight)) t->from = mMat ? mMat->color() : mLight->color;
    tweener = t;
    // Guarantees one write in LateUpdate even if the tween has ended by then.
    mirroring_ = true;
    return t;
}

void ColorTweener::Tween() {
    Cache();
    ColorAnimation* t = Begin(duration, to);
    ConfigureForward(*t);
    // One periodic routine at a time: a second one would toggle the same tween out of step.
    if (timer > 0 && !periodic_.isRunning() && gameObject()->activeInHierarchy())
        periodic_ = StartCoroutine(PeriodicTweener());
}

void ColorTweener::Reverse(float m_delay) {
    Cache();
    ColorAnimation* t = Begin(duration, from);
    Configure(*t, ReverseDelay(m_delay), style);
}

void ColorTweener::Hide() { gameObject()->SetActive(false); }

void ColorTweener::ReverseAndHide(float reverseDelay, float hideDelay) {
    Reverse(reverseDelay);
    // With duration 0.5, delay 0.25 and hideDelay 1, the object is hidden 1.75 s after this call.
    Invoke("Hide", duration + delay + hideDelay, &ColorTweener::Hide);
}

void ColorTweener::NewTween(Color m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action) {
    Cache();
    ColorAnimation* t = Begin(m_duration, m_to);
    Configure(*t, m_delay, m_style);
    if (action) t->AddOnFinished(BoundCall(std::move(action)));
}

void ColorTweener::ResetVals() {
    Cache();
    SetColor(from);
}

void ColorTweener::SetColor(Color c) {
    if (mWidget) mWidget->setColor(c);
    if (mMat) mMat->setColor(c);
    if (mLight) mLight->color = c;
}

void ColorTweener::Cache() {
    if (mCached) return;
    // Set before the search, so an object without a target is not searched again and a component
    // added later goes unnoticed.
    mCached = true;
    if ((mWidget = GetComponent<Widget>())) return;
    if (Renderer* r = GetComponent<Renderer>()) {
        mMat = r->material();
        return;
    }
    if ((mLight = GetComponent<Light>())) return;
    mWidget = GetComponentInChildren<Widget>(true);
}

void ColorTweener::LateUpdate() {
    ColorAnimation* t = tweener.get();
    if (!t || mWidget || (!mMat && !mLight)) return;
    // While the pass runs, and once more on the frame it ends.
    const bool running = t->enabled();
    if (!running && !mirroring_) return;
    mirroring_ = running;
    const float shaped = PropertyAnimation::Shape(t->method, t->tweenFactor(), t->steeperCurves);
    // The optional curve is applied on top of the easing and may leave 0 to 1: at 1.2, a channel
    // going from 0.2 to 0.6 becomes 0.68.
    const float f = t->animationCurve.length() > 0 ? t->animationCurve.Evaluate(shaped) : shaped;
    SetColor(Color::LerpUnclamped(t->from, t->to, f));
}

Routine ColorTweener::PeriodicTweener() {
    co_await Yielders::Get(timer);
    while (gameObject()->activeInHierarchy()) {
        // Fetched again after each wait, as another tween may have replaced it. With a timer of 2
        // it reverses at 2, plays forward at 4 and reverses at 6.
        if (ColorAnimation* t = tweener.get()) {
            t->style = Style::Once;
            t->PlayReverse();
        }
        co_await Yielders::Get(timer);
        if (ColorAnimation* t = tweener.get()) {
            t->style = style;
            t->PlayForward();
        }
        co_await Yielders::Get(timer);
    }
}
