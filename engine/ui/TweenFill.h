#pragma once
#include "engine/ui/UIBasicSprite.h"
#include "engine/ui/UITweener.h"

/// Animates a sprite's fill amount.
class TweenFill : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    /// The property now.
    float value();
    void setValue(float v);

    /// Tweens go's property from its current value to `target` over `duration` seconds.
    static TweenFill* Begin(GameObject* go, float duration, float target, float delay = 0.0f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    UIBasicSprite* target();
    Ref<UIBasicSprite> target_;
    bool cached_ = false;
};
