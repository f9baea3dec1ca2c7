#pragma once
#include "engine/ui/PropertyAnimation.h"
#include "engine/ui/Widget.h"

/// Tints a widget (the one on the object, else the first one below it).
class ColorAnimation : public PropertyAnimation {
public:
    Color from = Color::white();
    Color to = Color::white();

    /// The property now.
    Color value();
    void setValue(Color v);

    /// Tweens go's property from its current value to `target` over `duration` seconds.
    static ColorAnimation* Begin(GameObject* go, float duration, Color target, float delay = 0.0f);

protected:
    void OnUpdate(float factor, bool isFinished) override;

private:
    Widget* target();
    Ref<Widget> target_;
    bool cached_ = false;
};
