/*
 * Turns an object by starting a kit rotation animation for each pass, with Euler angles converted
 * to quaternions on the way in. Enabling applies `from` and, unless manual, starts the forward
 * pass. Each pass also sets the interpolation kind on its animation, and tweener keeps the latest
 * one.
 */
#include "foundation/RotationTweener.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/ui/RotationAnimation.h"

Transform* RotationTweener::cachedTransform() {
    if (!mTrans) mTrans = transform();
    return mTrans.get();
}

void RotationTweener::OnEnable() {
    // Tween starts from the current rotation, so `from` has to be applied first for a full pass.
    ResetVals();
    if (!manual) Tween();
}

void RotationTweener::Tween() {
    RotationAnimation* t = RotationAnimation::Begin(gameObject(), duration, convertToQuaternion(to));
    ConfigureForward(*t);
    t->quaternionLerp = quaternion;
    tweener = t;
}

void RotationTweener::Reverse(float m_delay) {
    RotationAnimation* t = RotationAnimation::Begin(gameObject(), duration, convertToQuaternion(from));
    Configure(*t, ReverseDelay(m_delay), style);
    // Set for every pass, so one started by NewTween with another interpolation does not carry its
    // choice over.
    t->quaternionLerp = quaternion;
    tweener = t;
}

void RotationTweener::Hide() { gameObject()->SetActive(false); }

void RotationTweener::ReverseAndHide(float reverseDelay, float hideDelay) {
    Reverse(reverseDelay);
    // The hide is timed separately from the animation: duration 1, delay 0.5 and hideDelay 0.25
    // give 1.75 s.
    Invoke("Hide", duration + delay + hideDelay, &RotationTweener::Hide);
}

void RotationTweener::NewTween(Vector3 m_to, float m_duration, float m_delay, bool m_quaternionLerp, Style m_style,
                               std::function<void()> action) {
    RotationAnimation* t = RotationAnimation::Begin(gameObject(), m_duration, convertToQuaternion(m_to));
    Configure(*t, m_delay, m_style);
    // The caller's choice applies to this pass alone; the quaternion field is neither read nor
    // changed.
    t->quaternionLerp = m_quaternionLerp;
    if (action) t->AddOnFinished(BoundCall(std::move(action)));
    tweener = t;
}

// Both ways of applying `from` give the same world rotation.
void RotationTweener::ResetVals() { cachedTransform()->setRotation(convertToQuaternion(from)); }
