/*
 * Runs scale passes on one object through ScaleAnimation::Begin and keeps the latest one in
 * tweener. Enabling snaps the scale back and, unless manual is set, starts a forward pass. The
 * periodic routine replays whatever tweener holds at that moment, so a pass begun by Reverse or
 * NewTween is also the one that pulses next.
 */
#include "foundation/ScaleTweener.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/ScaleAnimation.h"
#include "foundation/Yielders.h"

Transform* ScaleTweener::cachedTransform() {
    if (!mTrans) mTrans = transform();
    return mTrans.get();
}

void ScaleTweener::OnEnable() {
    ResetVals();
    if (!manual) Tween(false);
}

void ScaleTweener::OnDisable() {
    // The object may be on its way out; a failed reset changes nothing.
    try {
        ResetVals();
    } catch (...) {
    }
}

void ScaleTweener::Tween(bool hide) {
    // A hide left pending by an earlier Tween(true) or ReverseAndHide would otherwise deactivate
    // the object in the middle of this pass.
    CancelInvoke("Hide");
    ScaleAnimation* t = ScaleAnimation::Begin(gameObject(), duration, to);
    ConfigureForward(*t);
    tweener = t;
    // One periodic routine at a time: a second one would toggle the same tween out of step.
    if (timer > 0 && !periodic_.isRunning() && gameObject()->activeInHierarchy())
        periodic_ = StartCoroutine(PeriodicTweener());
    if (hide) Invoke("Hide", duration + delay, &ScaleTweener::Hide);
}

void ScaleTweener::Reverse(float m_delay) {
    ScaleAnimation* t = ScaleAnimation::Begin(gameObject(), duration, from);
    Configure(*t, ReverseDelay(m_delay), style);
    tweener = t;
}

void ScaleTweener::Hide() {
    gameObject()->SetActive(false);
    cachedTransform()->setLocalScale(from);
}

void ScaleTweener::ReverseAndHide(float reverseDelay, float hideDelay) {
    Reverse(reverseDelay);
    Invoke("Hide", duration + delay + hideDelay, &ScaleTweener::Hide);
}

void ScaleTweener::NewTween(Vector3 m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action) {
    ScaleAnimation* t = ScaleAnimation::Begin(gameObject(), m_duration, m_to);
    Configure(*t, m_delay, m_style);
    if (action) t->AddOnFinished(BoundCall(std::move(action)));
    tweener = t;
}

void ScaleTweener::ResetVals() { cachedTransform()->setLocalScale(from); }

Routine ScaleTweener::PeriodicTweener() {
    co_await Yielders::Get(timer);
    // With timer 2 the pass plays back at 2 s, forward at 4 s and back again at 6 s.
    while (gameObject()->activeInHierarchy()) {
        if (ScaleAnimation* t = tweener.get()) {
            t->style = Style::Once;
            t->PlayReverse();
        }
        co_await Yielders::Get(timer);
        // Fetched again after the wait, because another call may have replaced tweener in the
        // meantime.
        if (ScaleAnimation* t = tweener.get()) {
            t->style = style;
            t->PlayForward();
        }
        co_await Yielders::Get(timer);
    }
}
