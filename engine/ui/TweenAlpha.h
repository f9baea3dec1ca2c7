#pragma once
#include "engine/ui/UIRect.h"
#include "engine/ui/UITweener.h"

/// Fades a widget or panel (the rect on the object, else the first one below it).
class TweenAlpha : public UITweener {
public:
    float from = 1.0f;
    float to = 1.0f;

    /// The property now.
    float value();
    void setValue(float v);

    /// Tweens go's property from its current value to `target` over `duration` seconds.
    static TweenAlpha* Begin(GameObject* go, float duration, float target, float delay = 0.0f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    UIRect* target();
    Ref<UIRect> target_;
    bool cached_ = false;
};
