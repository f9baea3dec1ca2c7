#pragma once
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/ui/BoundCall.h"
#include "engine/ui/PropertyAnimation.h"

/// Base of the game's tweeners: a start value, a target and timing set in the scene. Each
/// tweener resets its object to `from` when enabled and plays toward `to` by itself unless
/// `manual`; code then calls Tween, Reverse, ReverseAndHide or NewTween.
class KelTweener : public Behaviour {
public:
    using Style = PropertyAnimation::Style;
    using Method = PropertyAnimation::Method;

    bool manual = false;
    float duration = 1.0f;
    float delay = 0.0f;
    float waitOnFinish = 0.0f;
    /// Period of the back-and-forth play of the colour and scale tweeners; <= 0 is off.
    float timer = 0.0f;
    Style style = Style::Once;
    Method method = Method::Linear;
    AnimationCurve animationCurve = PropertyAnimation::DefaultCurve();
    std::vector<BoundCall> onFinish;

    void SetCommonValues(float m_duration, float m_delay, bool m_manual) {
        duration = m_duration;
        delay = m_delay;
        manual = m_manual;
    }
    bool takesStepCallbacks() const override { return false; }

protected:
    /// Puts this tweener's shaping and the given delay and style on a kit tween it began.
    void Configure(PropertyAnimation& t, float m_delay, Style m_style) const {
        t.delay = m_delay;
        t.style = m_style;
        t.method = method;
        t.animationCurve = animationCurve;
    }
    /// Configure with the own delay and style, and a fresh copy of `onFinish` (later changes of
    /// the list do not reach the running pass).
    void ConfigureForward(PropertyAnimation& t) const {
        Configure(t, delay, style);
        t.onFinished = onFinish;
    }
    /// The delay of a backward pass: the own `delay` for -1.
    float ReverseDelay(float m_delay) const { return m_delay == -1.0f ? delay : m_delay; }
};
