#pragma once
#include <functional>

#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "foundation/KelTweener.h"

class GridLayout;
class PositionAnimation;
class Transform;

/// Moves its object between `from` and `to` (local positions, or world ones with `worldSpace`).
/// Enabling snaps it to `from`.
class PositionTweener : public KelTweener {
public:
    Vector3 from{0, 0, 0};
    Vector3 to{1, 1, 1};
    bool worldSpace = false;
    Ref<PositionAnimation> tweener;
    Ref<Transform> mTrans;
    Ref<GridLayout> mTable;

    /// A pass from where the object stands toward `to`.
    void Tween();
    /// A pass back to `from`; -1 waits the own `delay`.
    void Reverse(float m_delay);
    /// Deactivates the object.
    void Hide();
    /// A backward pass, and the object deactivated after duration + delay + hideDelay.
    void ReverseAndHide(float reverseDelay, float hideDelay);
    /// One pass toward an ad-hoc position (the fields stay as they are); `action` runs at its end.
    void NewTween(Vector3 m_to, float m_duration, float m_delay, bool m_worldSpace, Style m_style,
                  std::function<void()> action);
    /// Puts the object at `from`.
    void ResetVals();
    Transform* cachedTransform();

protected:
    void OnEnable() override;
};
