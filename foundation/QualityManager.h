#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

class Light;

/// Applies the player's graphics quality to a scene: hard shadows and the listed extras on high.
class QualityManager : public Behaviour {
public:
    Ref<Light> sceneLight;
    std::vector<Ref<GameObject>> sceneObjects;

protected:
    void Start() override;
};
