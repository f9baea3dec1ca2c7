/*
 * Moves an object by starting a kit position animation for each pass and keeping the latest one in
 * tweener. Enabling places the object at `from` and, unless manual, starts the forward pass. The
 * animation's target and the reset use the same space, chosen by worldSpace.
 */
#include "foundation/PositionTweener.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/PositionAnimation.h"

Transform* PositionTweener::cachedTransform() {
    if (!mTrans) mTrans = transform();
    return mTrans.get();
}

void PositionTweener::OnEnable() {
    // The snap must come before Tween, whose pass starts from where the object stands.
    ResetVals();
    if (!manual) Tween();
}

void PositionTweener::Tween() {
    PositionAnimation* t = PositionAnimation::Begin(gameObject(), duration, to, worldSpace);
    ConfigureForward(*t);
    tweener = t;
}

void PositionTweener::Reverse(float m_delay) {
    PositionAnimation* t = PositionAnimation::Begin(gameObject(), duration, from, worldSpace);
    Configure(*t, ReverseDelay(m_delay), style);
    tweener = t;
}

void PositionTweener::Hide() { gameObject()->SetActive(false); }

void PositionTweener::ReverseAndHide(float reverseDelay, float hideDelay) {
    Reverse(reverseDelay);
    // With duration 0.5, delay 0.1 and hideDelay 0.2 the object is hidden after 0.8 s; a
    // reverseDelay of -1 ends the pass at 0.6 s.
    Invoke("Hide", duration + delay + hideDelay, &PositionTweener::Hide);
}

void PositionTweener::NewTween(Vector3 m_to, float m_duration, float m_delay, bool m_worldSpace, Style m_style,
                               std::function<void()> action) {
    PositionAnimation* t = PositionAnimation::Begin(gameObject(), m_duration, m_to, m_worldSpace);
    Configure(*t, m_delay, m_style);
    // An empty action is not registered, since calling an empty std::function throws.
    if (action) t->AddOnFinished(BoundCall(std::move(action)));
    tweener = t;
}

void PositionTweener::ResetVals() {
    if (worldSpace) cachedTransform()->setPosition(from);
    else cachedTransform()->setLocalPosition(from);
}
