#pragma once
#include "engine/core/Vector3.h"
#include "engine/ui/PropertyAnimation.h"

/// Scales an object (local scale).
class ScaleAnimation : public PropertyAnimation {
public:
    Vector3 from{1, 1, 1};
    Vector3 to{1, 1, 1};

    Vector3 value() const;
    void setValue(Vector3 v);

    /// Tweens go from its scale to `scale` over `duration` seconds.
    static ScaleAnimation* Begin(GameObject* go, float duration, Vector3 scale);

protected:
    void OnUpdate(float factor, bool isFinished) override;
};
