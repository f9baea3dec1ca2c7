#pragma once
#include "engine/ui/LayoutRect.h"
#include "engine/ui/PropertyAnimation.h"

/// Fades a widget or panel (the rect on the object, else the first one below it).
class AlphaAnimation : public PropertyAnimation {
public:
    float from = 1.0f;
    float to = 1.0f;

    /// The property now.
    float value();
    void setValue(float v);

    /// Tweens go's property from its current value to `target` over `duration` seconds.
    static AlphaAnimation* Begin(GameObject* go, float duration, float target, float delay = 0.0f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    LayoutRect* target();
    Ref<LayoutRect> target_;
    bool cached_ = false;
};
