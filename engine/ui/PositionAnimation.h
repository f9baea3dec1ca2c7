#pragma once
#include "engine/core/Vector3.h"
#include "engine/ui/PropertyAnimation.h"

/// Moves an object, in its parent's space or in world space.
class PositionAnimation : public PropertyAnimation {
public:
    Vector3 from;
    Vector3 to;
    /// from/to are world positions (false: local positions).
    bool worldSpace = false;

    Vector3 value() const;
    void setValue(Vector3 v);

    /// Tweens go from where it is to `pos` (local, or world when worldSpace) over `duration` seconds.
    static PositionAnimation* Begin(GameObject* go, float duration, Vector3 pos, bool worldSpace = false);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
