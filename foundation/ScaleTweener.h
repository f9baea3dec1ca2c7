#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "foundation/KelTweener.h"

class ScaleAnimation;

/// Scales its object (local scale); with `timer` it pulses back and forth periodically.
class ScaleTweener : public KelTweener {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};
    Ref<ScaleAnimation> tweener;
    std::string hideFunc;

    /// A pass toward `to`; with `hide` the object is deactivated once it ends.
    void Tween(bool hide = false);
    void Reverse(float m_delay);
    void Hide();
    void ReverseAndHide(float reverseDelay, float hideDelay);
    void NewTween(Vector3 m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action);
    void ResetVals();
    Routine PeriodicTweener();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
