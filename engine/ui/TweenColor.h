#pragma once
#include "engine/ui/UIWidget.h"
#include "engine/ui/UITweener.h"

/// Tints a widget (the one on the object, else the first one below it).
class TweenColor : public UITweener {
public:
    Color from = Color::white();
    Color to = Color::white();

    /// The property now.
    Color value();
    void setValue(Color v);

    /// Tweens go's property from its current value to `target` over `duration` seconds.
    static TweenColor* Begin(GameObject* go, float duration, Color target, float delay = 0.0f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    UIWidget* target();
    Ref<UIWidget> target_;
    bool cached_ = false;
};
