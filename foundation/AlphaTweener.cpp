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

void AlphaTweener::Tween() {
    if (playOnce && played) return;
    ResetVals();
    AlphaAnimation* t = AlphaAnimation::Begin(gameObject(), duration, to);
    ConfigureForward(*t);
    played = playOnce;
}

void AlphaTweener::Reverse(float m_delay) {
    AlphaAnimation* t = AlphaAnimation::Begin(gameObject(), duration, from);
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
    AlphaAnimation* t = AlphaAnimation::Begin(gameObject(), m_duration, m_to);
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
    mCached = true;
    mRect = GetComponent<LayoutRect>();
    if (mRect) return;
    if (Renderer* r = GetComponent<Renderer>()) mMat = r->material();
    if (!mMat) mRect = GetComponentInChildren<LayoutRect>(true);
}
