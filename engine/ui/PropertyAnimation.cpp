/*
 * Moves a factor between 0 and 1 over time and feeds a shaped version of it to the subclass. Play,
 * Start and Update all lead to Advance, which waits out the delay, adds the elapsed time times the
 * rate and applies the loop style; Sample then passes the factor through Shape and the curve to
 * OnUpdate. The sign of amountPerDelta_ is the direction of play, so code that changes the rate
 * has to preserve or set it deliberately.
 */
#include "engine/ui/PropertyAnimation.h"

#include <cmath>

#include "engine/core/Math.h"
#include "engine/core/Time.h"

PropertyAnimation* PropertyAnimation::current = nullptr;

AnimationCurve PropertyAnimation::DefaultCurve() { return AnimationCurve({Keyframe(0, 0, 0, 1), Keyframe(1, 1, 1, 0)}); }

float PropertyAnimation::amountPerDelta() const {
    // Avoids dividing by zero; Advance does not use this rate but steps a whole unit when the
    // duration is zero.
    if (duration == 0.0f) return 1000.0f;
    if (lastDuration_ != duration) {
        // Keep the sign (direction) when the duration changes.
        auto* self = const_cast<PropertyAnimation*>(this);
        self->lastDuration_ = duration;
        // A duration of 2 gives 0.5 per second, or -0.5 if the tween was running backwards.
        self->amountPerDelta_ = std::fabs(1.0f / duration) * Math::Sign(amountPerDelta_);
    }
    return amountPerDelta_;
}

void PropertyAnimation::setTweenFactor(float f) { factor_ = Math::Clamp01(f); }

namespace {
// A ball dropped onto the target: reaches 1 in four shrinking bounces.
float Bounce(float t) {
    // n equals d squared, which makes the arcs meet at 1: at t = 1/d the first gives 1 and the
    // second 0.25 + 0.75. Changing one constant alone would make the value jump.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
}  // namespace

float PropertyAnimation::Shape(Method m, float t, bool steeper) {
    t = Math::Clamp01(t);
    switch (m) {
        case Method::Linear: return t;
        case Method::EaseIn: {
            float v = 1.0f - std::sin(0.5f * Math::PI * (1.0f - t));
            return steeper ? v * v : v;
        }
        case Method::EaseOut: {
            float v = std::sin(0.5f * Math::PI * t);
            // Squares the distance left to 1, the mirror image of the steeper EaseIn: at t = 0.5,
            // 0.707 becomes about 0.914.
            if (steeper) { v = 1.0f - v; v = 1.0f - v * v; }
            return v;
        }
        case Method::EaseInOut: {
            const float tau = Math::PI * 2.0f;
            float v = t - std::sin(t * tau) / tau;
            if (steeper) {
                // Maps to -1..1, squares the distance from the nearer end and maps back, keeping
                // both halves symmetric: at t = 0.25, 0.091 becomes about 0.017.
                v = v * 2.0f - 1.0f;
                const float s = Math::Sign(v);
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

void PropertyAnimation::Sample(float factor, bool isFinished) {
    const float v = Shape(method, factor, steeperCurves);
    // The curve is applied on top of the shaped value; an empty curve passes that value through.
    OnUpdate(animationCurve.length() > 0 ? animationCurve.Evaluate(v) : v, isFinished);
}

void PropertyAnimation::Play(bool forward) {
    // Read through the accessor so that a changed duration enters the rate before the direction is
    // set.
    amountPerDelta_ = std::fabs(amountPerDelta());
    if (!forward) amountPerDelta_ = -amountPerDelta_;
    if (!enabled()) {
        // A stopped or finished tween waits its delay again.
        setEnabled(true);
        started_ = false;
    }
    Advance();
}

void PropertyAnimation::Toggle() {
    // At factor 0 there is nothing to play back, so the tween always goes forward from there.
    if (factor_ > 0.0f) amountPerDelta_ = -amountPerDelta();
    else amountPerDelta_ = std::fabs(amountPerDelta());
    setEnabled(true);
}

void PropertyAnimation::ResetToBeginning() {
    started_ = false;
    // The beginning depends on the direction: a tween running backwards starts at 1.
    factor_ = amountPerDelta() < 0 ? 1.0f : 0.0f;
    Sample(factor_, false);
}

void PropertyAnimation::Stop() { setEnabled(false); }

void PropertyAnimation::Restart(float d, float del) {
    started_ = false;
    // Set before the rate is read below, which derives from it. Style, curve and callbacks are
    // reset as well, so callers configure those after this call.
    duration = d;
    delay = del;
    factor_ = 0.0f;
    amountPerDelta_ = std::fabs(amountPerDelta());
    style = Style::Once;
    animationCurve = DefaultCurve();
    onFinished.clear();
    setEnabled(true);
}

void PropertyAnimation::FinishIfInstant() {
    // Applies the end value at once for a zero duration; onFinished does not run on this path.
    if (duration > 0.0f) return;
    Sample(1.0f, true);
    setEnabled(false);
}

void PropertyAnimation::Start() { Advance(); }

void PropertyAnimation::Update() { Advance(); }

void PropertyAnimation::Advance() {
    // Played and updated in the same frame: count the frame's time once.
    const int frame = Time::frameCount();
    const bool sameFrame = frame == lastFrame_;
    lastFrame_ = frame;
    float dt = ignoreTimeScale ? Time::unscaledDeltaTime() : Time::deltaTime();
    const float now = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    if (!started_) {
        started_ = true;
        // The starting frame contributes no time, so the tween begins exactly at its current
        // factor.
        startTime_ = now + delay;
        dt = 0.0f;
    } else if (sameFrame) {
        dt = 0.0f;
    }
    // Nothing is sampled during the delay. If it ends at 1.00 and this frame is at 1.01 with a
    // step of 0.03, only 0.01 counts.
    if (now < startTime_) return;
    // The frame that ends the delay counts only the time past it.
    if (now - dt < startTime_) dt = now - startTime_;

    factor_ += duration == 0.0f ? (amountPerDelta_ < 0 ? -1.0f : 1.0f) : amountPerDelta() * dt;
    if (style == Style::Loop) {
        // Keeps the excess so that loops stay in time: 1.25 continues at 0.25, and -0.25 at 0.75.
        if (factor_ > 1.0f) factor_ -= std::floor(factor_);
        else if (factor_ < 0.0f) factor_ -= std::floor(factor_);
    } else if (style == Style::PingPong) {
        if (factor_ > 1.0f) {
            // Reflects the excess and turns round: 1.25 becomes 0.75 heading down, and below,
            // -0.25 becomes 0.25 heading up.
            factor_ = 1.0f - (factor_ - std::floor(factor_));
            amountPerDelta_ = -amountPerDelta_;
        } else if (factor_ < 0.0f) {
            factor_ = -factor_;
            factor_ -= std::floor(factor_);
            amountPerDelta_ = -amountPerDelta_;
        }
    }

    if (style == Style::Once && (duration == 0.0f || factor_ > 1.0f || factor_ < 0.0f)) {
        factor_ = Math::Clamp01(factor_);
        Sample(factor_, true);
        // Disabled before the callbacks, so one that plays or restarts this tween is not switched
        // off again afterwards.
        setEnabled(false);
        // Callbacks of a tween finished from inside another tween's callbacks do not nest.
        if (!current) {
            current = this;
            BoundCall::Execute(onFinished);
            current = nullptr;
        }
    } else {
        Sample(factor_, false);
    }
}
