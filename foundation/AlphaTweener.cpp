/*
 * Fades an object's opacity by starting a kit alpha tween and, when the target is a material
 * instead of a rect, copying the tween's progress to it each LateUpdate. Tween, Reverse and
 * NewTween all start through Begin, which finds the target first and remembers the pass to mirror.
 */
#include "foundation/AlphaTweener.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/ui/AlphaAnimation.h"

void AlphaTweener::OnEnable() {
    if (!manual) Tween();
}

void AlphaTweener::OnDisable() { ResetVals(); }

AlphaAnimation* AlphaTweener::Begin(float length, float target) {
    Cache();
    AlphaAnimation* t = AlphaAnimation::Begin(gameObject(), length, target);
    // Without a rect the kit tween starts from 0; a material starts from its own opacity.
    if (!mRect && mMat) t->from = mMat->color().a;
    pass_ = t;
    // Set at the start so that LateUpdate writes the final value even if the pass has ended before
    // it first looks.
    mirroring_ = true;
    return t;
}

void AlphaTweener::LateUpdate() {
    AlphaAnimation* t = pass_.get();
    if (!t || mRect || !mMat) return;
    // While the pass runs, and once more on the frame it ends.
    const bool running = t->enabled();
    if (!running && !mirroring_) return;
    mirroring_ = running;
    const float shaped = PropertyAnimation::Shape(t->method, t->tweenFactor(), t->steeperCurves);
    const float f = t->animationCurve.length() > 0 ? t->animationCurve.Evaluate(shaped) : shaped;
    // Going from 1 to 0.2, a factor of 0.5 gives 1 + (0.2 - 1) * 0.5 = 0.6.
    SetOpacity(t->from + (t->to - t->from) * f);
}

void AlphaTweener::Tween() {
    if (playOnce && played) return;
    ResetVals();
    AlphaAnimation* t = Begin(duration, to);
    ConfigureForward(*t);
    // Marked when the pass starts, not when it ends, and only after ResetVals, which does nothing
    // once the flag is set.
    played = playOnce;
}

void AlphaTweener::Reverse(float m_delay) {
    AlphaAnimation* t = Begin(duration, from);
    Configure(*t, ReverseDelay(m_delay), style);
}

void AlphaTweener::Hide() { gameObject()->SetActive(false); }

void AlphaTweener::ReverseAndHide(float reverseDelay, float hideDelay) {
    ResetVals();
    Reverse(reverseDelay);
    Invoke("Hide", duration + delay + hideDelay, &AlphaTweener::Hide);
}

void AlphaTweener::NewTween(float m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action) {
    ResetVals();
    AlphaAnimation* t = Begin(m_duration, m_to);
    Configure(*t, m_delay, m_style);
    if (action) t->AddOnFinished(BoundCall(std::move(action)));
}

void AlphaTweener::ResetVals() {
    if (playOnce && played) return;
    Cache();
    SetOpacity(from);
}

void AlphaTweener::SetToLastState() { SetOpacity(to); }

void AlphaTweener::SetOpacity(float a) {
    if (mRect) mRect->setAlpha(a);
    if (mMat) {
        Color c = mMat->color();
        c.a = a;
        mMat->setColor(c);
    }
}

void AlphaTweener::Cache() {
    if (mCached) return;
    // Set before the search, so an object without a target is not searched again.
    mCached = true;
    mRect = GetComponent<LayoutRect>();
    // The order of preference is a rect on the object, then its renderer's material, then a rect
    // on a child, inactive ones included.
    if (mRect) return;
    if (Renderer* r = GetComponent<Renderer>()) mMat = r->material();
    if (!mMat) mRect = GetComponentInChildren<LayoutRect>(true);
}
