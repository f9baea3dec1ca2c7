#pragma once
#include <functional>
#include <memory>

#include "engine/core/Color.h"
#include "engine/core/Ref.h"
#include "foundation/KelTweener.h"

class ColorAnimation;
class Light;
class Material;
class Widget;

/// Tints its object's widget (or renderer material or light); with `timer` it pulses.
class ColorTweener : public KelTweener {
public:
    Color from = Color::white();
    Color to = Color::white();
    Ref<ColorAnimation> tweener;
    Widget* mWidget = nullptr;
    std::shared_ptr<Material> mMat;
    Light* mLight = nullptr;
    bool mCached = false;

    void Tween();
    void Reverse(float m_delay);
    void Hide();
    void ReverseAndHide(float reverseDelay, float hideDelay);
    void NewTween(Color m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action);
    void ResetVals();
    void Cache();
    Routine PeriodicTweener();

protected:
    void OnEnable() override;
};
