#pragma once
#include "engine/ui/PropertyAnimation.h"
#include "engine/ui/SpriteBase.h"

/// Animates a sprite's fill amount.
class FillAnimation : public PropertyAnimation {
public:
    float from = 1.0f;
    float to = 1.0f;

    /// The property now.
    float value();
    void setValue(float v);

    /// Tweens go's property from its current value to `target` over `duration` seconds.
    static FillAnimation* Begin(GameObject* go, float duration, float target, float delay = 0.0f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    SpriteBase* target();
    Ref<SpriteBase> target_;
    bool cached_ = false;
};
