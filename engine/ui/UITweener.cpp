/*
 * Moves a factor between 0 and 1 over time, shapes it with an easing method and a curve, and hands
 * the result to OnUpdate. Start, Update and Play all go through Advance, which waits out the
 * delay, steps the factor, applies the loop style and samples. The sign of amountPerDelta_ is the
 * direction of travel, so Play and Toggle turn a tween round through it. A Once tween disables
 * itself at the end and then runs onFinished.
 */
#include "engine/ui/UITweener.h"

#include <cmath>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"

UITweener* UITweener::current = nullptr;

AnimationCurve UITweener::DefaultCurve() { return AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)}); }

float UITweener::amountPerDelta() const {
    if (duration == 0.0f) return 1000.0f;
    // duration can be assigned directly, so the cached rate is renewed on the next read: 0.5 gives
    // 2 per second, or -2 when running backwards.
    if (lastDuration_ != duration) {
        // Keep the sign (direction) when the duration changes.
        auto* self = const_cast<UITweener*>(this);
        self->lastDuration_ = duration;
        self->amountPerDelta_ = std::fabs(1.0f / duration) * Mathf::Sign(amountPerDelta_);
    }
    return amountPerDelta_;
}

void UITweener::setTweenFactor(float f) { factor_ = Mathf::Clamp01(f); }

namespace {
// A ball dropped onto the target: reaches 1 in four shrinking bounces.
float Bounce(float t) {
    // n is d squared, so neighbouring arcs meet at exactly 1: at t = 1/d the first gives 1, and
    // the second gives 0.25 + 0.75.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float UITweener::Shape(Method m, float t, bool steeper) {
    t = Mathf::Clamp01(t);
    switch (m) {
        case Method::Linear: return t;
        case Method::EaseIn: {
            float v = 1.0f - std::sin(0.5f * Mathf::PI * (1.0f - t));
            return steeper ? v * v : v;
        }
        case Method::EaseOut: {
            float v = std::sin(0.5f * Mathf::PI * t);
            if (steeper) { v = 1.0f - v; v = 1.0f - v * v; }
            return v;
        }
        case Method::EaseInOut: {
            const float tau = Mathf::PI * 2.0f;
            // At t = 0.25 this gives about 0.09; the steeper form below works on each half around
            // 0.5 and lowers it to about 0.017.
            float v = t - std::sin(t * tau) / tau;
            if (steeper) {
                v = v * 2.0f - 1.0f;
                const float s = Mathf::Sign(v);
                v = 1.0f - std::fabs(v);
                v = 1.0f - v * v;
                v = s * v * 0.5f + 0.5f;
            }
            return v;
        }
        // The kit's "bounce in" bounces as it arrives; "bounce out" as it leaves.
        case Method::BounceIn: return Bounce(t);
        case Method::BounceOut: return 1.0f - Bounce(1.0f - t);
    }
    return t;
}

void UITweener::Sample(float factor, bool isFinished) {
    const float v = Shape(method, factor, steeperCurves);
    OnUpdate(animationCurve.length() > 0 ? animationCurve.Evaluate(v) : v, isFinished);
}

void UITweener::Play(bool forward) {
    amountPerDelta_ = std::fabs(amountPerDelta());
    if (!forward) amountPerDelta_ = -amountPerDelta_;
    if (!enabled()) {
        // A stopped or finished tween waits its delay again.
        setEnabled(true);
        started_ = false;
    }
    Advance();
}

void UITweener::Toggle() {
    // From 0 it can only go forward; anywhere else it turns round. started_ stays as it is, so a
    // delay already served is not waited again.
    if (factor_ > 0.0f) amountPerDelta_ = -amountPerDelta();
    else amountPerDelta_ = std::fabs(amountPerDelta());
    setEnabled(true);
}

void UITweener::ResetToBeginning() {
    started_ = false;
    // A backwards tween begins at 1.
    factor_ = amountPerDelta() < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

void UITweener::Stop() { setEnabled(false); }

void UITweener::Restart(float d, float del) {
    started_ = false;
    duration = d;
    delay = del;
    factor_ = 0.0f;
    amountPerDelta_ = std::fabs(amountPerDelta());
    style = Style::Once;
    animationCurve = DefaultCurve();
    // Listeners must be added after Restart, as the old ones are dropped here.
    onFinished.clear();
    setEnabled(true);
}

void UITweener::FinishIfInstant() {
    if (duration > 0.0f) return;
    Sample(1.0f, true);
    setEnabled(false);
}

void UITweener::Start() { Advance(); }

void UITweener::Update() { Advance(); }

void UITweener::Advance() {
    // Played and updated in the same frame: count the frame's time once.
    const int frame = Time::frameCount();
    const bool sameFrame = frame == lastFrame_;
    lastFrame_ = frame;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float now = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    if (!started_) {
        started_ = true;
        startTime_ = now + delay;
        dt = 0.0f;
    } else if (sameFrame) {
        dt = 0.0f;
    }
    if (now < startTime_) return;
    // The frame that ends the delay counts only the time past it.
    if (now - dt < startTime_) dt = now - startTime_;

    // With no duration one step crosses the whole range, even when dt is 0.
    factor_ += duration == 0.0f ? (amountPerDelta_ < 0 ? -1.0f : 1.0f) : amountPerDelta() * dt;
    if (style == Style::Loop) {
        // floor wraps both ways: 1.25 becomes 0.25 and -0.25 becomes 0.75.
        if (factor_ > 1.0f) factor_ -= std::floor(factor_);
        else if (factor_ < 0.0f) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1.0f) {
            // Reflects the overshoot, 1.2 to 0.8, and turns round.
            factor_ = 1.0f - (factor_ - std::floor(factor_));
            amountPerDelta_ = -amountPerDelta_;
        } else if (factor_ < 0.0f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            amountPerDelta_ = -amountPerDelta_;
        }
    }

    if (style == Style::Once && (duration == 0.0f || factor_ > 1.0f || factor_ < 0.0f)) {
        factor_ = Mathf::Clamp01(factor_);
        Sample(factor_, true);
        // Disabled before the callbacks, so one that plays this tween again leaves it running.
        setEnabled(false);
        // Callbacks of a tween finished from inside another tween's callbacks do not nest.
        if (!current) {
            current = this;
            EventDelegate::Execute(onFinished);
            current = nullptr;
        }
    } else {
        Sample(factor_, false);
    }
}
