#pragma once
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/BoundCall.h"

/// Base of the tween components: animates one property from `from` to `to` over `duration`
/// seconds after `delay`, once, looping or ping-ponging. The factor (0..1) is shaped by
/// `method`, then mapped through `animationCurve`. Runs while enabled; a finished Once tween
/// disables itself and runs `onFinished`.
class PropertyAnimation : public Behaviour {
public:
    enum class Method { Linear, EaseIn, EaseOut, EaseInOut, BounceIn, BounceOut };
    enum class Style { Once, Loop, PingPong };
    enum class Direction { Reverse = -1, Toggle = 0, Forward = 1 };

    Method method = Method::Linear;
    Style style = Style::Once;
    /// Maps the shaped factor to the blend; identity on 0..1 by default.
    AnimationCurve animationCurve = DefaultCurve();
    /// Runs on real time, unaffected by the time scale (menus at time scale 0 still animate).
    bool ignoreTimeScale = true;
    /// Seconds between (re)starting and the first movement.
    float delay = 0.0f;
    /// Seconds for one pass.
    float duration = 1.0f;
    /// Sharper ease in/out.
    bool steeperCurves = false;
    /// Tweens with a group other than 0 are left alone by Begin.
    int tweenGroup = 0;
    /// Called when a Once pass ends (in either direction).
    std::vector<BoundCall> onFinished;

    /// The tween whose onFinished runs right now (null otherwise).
    static PropertyAnimation* current;

    /// Progress of the pass, 0..1 (setting it samples at once).
    float tweenFactor() const { return factor_; }
    void setTweenFactor(float f);
    /// Which way the tween plays now.
    Direction direction() const { return amountPerDelta() < 0 ? Direction::Reverse : Direction::Forward; }
    /// Factor change per second (1/duration, negative when playing backward).
    float amountPerDelta() const;

    /// Plays toward `to` from where it is now.
    void PlayForward() { Play(true); }
    /// Plays back toward `from` from where it is now.
    void PlayReverse() { Play(false); }
    void Play(bool forward);
    /// Plays in the other direction.
    void Toggle();
    /// Back to the start of the current direction (factor 0 forward, 1 backward) and samples it;
    /// the delay counts again from the next update.
    void ResetToBeginning();
    /// Stops where it is without running onFinished.
    void Stop();
    /// Applies the shaped factor to the property (isFinished: the pass ended).
    void Sample(float factor, bool isFinished);

    void SetOnFinished(BoundCall del) { BoundCall::Set(onFinished, std::move(del)); }
    void AddOnFinished(BoundCall del) { BoundCall::Add(onFinished, std::move(del)); }
    void RemoveOnFinished(const BoundCall& del) { BoundCall::Remove(onFinished, del); }

    /// Curve that maps 0..1 to itself: keys (0, 0, 0, 1) and (1, 1, 1, 0).
    static AnimationCurve DefaultCurve();
    /// The shaping of `method` applied to a factor in 0..1.
    static float Shape(Method m, float t, bool steeper);

    /// Finds (or adds) the T on go in group 0, restarts it from its beginning over `duration`
    /// with style Once, the default curve, no finish callbacks and the given delay, enabled.
    template <class T>
    static T* Begin(GameObject* go, float duration, float delay = 0.0f) {
        T* comp = nullptr;
        for (T* t : go->GetComponents<T>())
            if (t->tweenGroup == 0) {
                comp = t;
                break;
            }
        if (!comp) comp = go->AddComponent<T>();
        comp->Restart(duration, delay);
        return comp;
    }

protected:
    void Start() override;
    void Update() override;
    /// Applies the blend (after shaping and the curve) to the property.
    virtual void OnUpdate(float factor, bool isFinished) = 0;
    /// Begin's reset; finishes at once when duration <= 0 (called by the kinds' Begin after
    /// setting from/to).
    void Restart(float duration, float delay);
    void FinishIfInstant();

private:
    void Advance();
    bool started_ = false;
    float startTime_ = 0;
    float amountPerDelta_ = 1000.0f;
    float factor_ = 0;
    float lastDuration_ = 0;
    int lastFrame_ = -1;
};
