#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"

/// A trackside camera position of the replay; the level manager enables one at a time.
class ReplayCameraPoint : public Behaviour {
public:
    bool lookAtPlayer = true;
    bool zoom = true;
    bool shake = false;
    float fovDamp = 0.6f;
    Vector3 position() const { return transform()->position(); }
    bool takesStepCallbacks() const override { return false; }
};
