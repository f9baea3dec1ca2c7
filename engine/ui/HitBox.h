#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

/// Box the touch router hit-tests touches against, in the object's local space. Disabling it (as a
/// disabled button does) makes the object untouchable. UI-only: it takes no part in physics.
class HitBox : public Behaviour {
public:
    Vector3 center;
    Vector3 size{100, 100, 0};
    /// Kept for scenes that mark their UI boxes as triggers; hit tests ignore it.
    bool isTrigger = true;

    /// True when the world point lies inside the box (depth ignored).
    bool Contains(Vector3 worldPoint) const;

    /// Every collider that can receive touches (enabled, object active).
    static const std::vector<HitBox*>& active();

protected:
    void OnEnable() override;
    void OnDisable() override;
};
