#pragma once
#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Routine.h"
#include "engine/core/Ref.h"
#include "foundation/KelTweener.h"

class ColorAnimation;
class Light;
class Material;
class Widget;

/// Tints its object's widget (or renderer material or light); with `timer` it pulses: every
/// `timer` seconds the pass plays back once, then forward again in its own style.
class ColorTweener : public KelTweener {
public:
    Color from = Color::white();
    Color to = Color::white();
    Ref<ColorAnimation> tweener;
    Ref<Widget> mWidget;
    std::shared_ptr<Material> mMat;
    Ref<Light> mLight;
    bool mCached = false;

    /// A pass from where the colour stands toward `to`; starts the periodic play when `timer` > 0.
    void Tween();
    /// A pass back to `from`; -1 waits the own `delay`.
    void Reverse(float m_delay);
    /// Deactivates the object.
    void Hide();
    /// A backward pass, and the object deactivated after duration + delay + hideDelay.
    void ReverseAndHide(float reverseDelay, float hideDelay);
    /// One pass toward an ad-hoc colour (the fields stay as they are); `action` runs at its end.
    void NewTween(Color m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action);
    /// Puts every colour target at `from`.
    void ResetVals();
    /// Looks up the colour target: the first of widget, renderer material, light, child widget.
    void Cache();
    /// Every `timer` seconds: back once, then forward in `style`, for as long as the object is active.
    Routine PeriodicTweener();

    bool takesStepCallbacks() const override { return true; }

protected:
    void OnEnable() override;
    /// The kit's colour tween drives widgets; a material or light target follows its progress here.
    void LateUpdate() override;

private:
    ColorAnimation* Begin(float length, Color target);
    void SetColor(Color c);
    Coroutine periodic_;
    bool mirroring_ = false;
};
