/*
 * Switches a scale animation on and off in answer to the brake hint delegate. The subscription
 * lasts only while the object is enabled, and both ends of that span force the pulse off, so no
 * half-scaled button is left behind.
 */
#include "race/FrenVurgula.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScaleAnimation.h"
#include "foundation/Delegates.h"
#include "foundation/ScaleTweener.h"

ScaleTweener* FrenVurgula::tweener() {
    if (!m_tweener) m_tweener = gameObject()->GetComponent<ScaleTweener>();
    return m_tweener.get();
}

void FrenVurgula::Vurgula(bool active) {
    ScaleTweener* t = tweener();
    // Without a tweener on the object the hint does nothing.
    if (!t) return;
    if (active) {
        t->Tween(false);
        return;
    }
    t->Reverse(-1);
    // The backward pass would keep pulsing in a repeating style: stop it, then snap to normal.
    if (ScaleAnimation* running = t->tweener.get()) running->Stop();
    t->ResetVals();
}

void FrenVurgula::OnEnable() {
    Vurgula(false);
    Delegates::PingPongBrake.Subscribe(this, &FrenVurgula::Vurgula);
}

void FrenVurgula::OnDisable() {
    Vurgula(false);
    Delegates::PingPongBrake.Unsubscribe(this, &FrenVurgula::Vurgula);
}
