#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"

/// Switches objects on only in the scene they belong to, each time it is enabled.
class SceneObjectActivator : public Behaviour {
public:
    struct SceneObj {
        std::string sceneName;
        Ref<GameObject> obj;
    };
    std::vector<SceneObj> objects;

protected:
    void OnEnable() override;
};
