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
};
