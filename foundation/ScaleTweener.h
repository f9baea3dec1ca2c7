#pragma once
#include <functional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "foundation/KelTweener.h"

class GridLayout;
class ScaleAnimation;
class Transform;

/// Scales its object (local scale); with `timer` it pulses: every `timer` seconds the pass plays
/// back once, then forward again in its own style. Enabling snaps the scale to `from`.
class ScaleTweener : public KelTweener {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};
    Ref<ScaleAnimation> tweener;
    Ref<Transform> mTrans;
    Ref<GridLayout> mTable;
    std::string hideFunc;

    /// A pass toward `to` (cancelling a pending hide); with `hide` the object is deactivated
    /// once it ends (duration + delay later).
    void Tween(bool hide = false);
    /// A pass back to `from`; -1 waits the own `delay`.
    void Reverse(float m_delay);
    /// Deactivates the object and puts its scale at `from`.
    void Hide();
    /// A backward pass, and the object hidden after duration + delay + hideDelay.
    void ReverseAndHide(float reverseDelay, float hideDelay);
    /// One pass toward an ad-hoc scale (the fields stay as they are); `action` runs at its end.
    void NewTween(Vector3 m_to, float m_duration, float m_delay, Style m_style, std::function<void()> action);
    /// Local scale = `from`.
    void ResetVals();
    /// Every `timer` seconds: back once, then forward in `style`, for as long as the object is active.
    Routine PeriodicTweener();
    Transform* cachedTransform();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Coroutine periodic_;
};
