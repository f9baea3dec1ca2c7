#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GameObject;
class GridLayout;
class ModeDB;
class Prefab;

/// On the mode list: while the game runs, showing the list drops the mode chosen before. The
/// tiles themselves are laid out when the scene is built.
class CreateModeNodes : public Behaviour {
public:
    const Prefab* modePrefab = nullptr;
    Ref<GridLayout> grid;
    Ref<GameObject> parent;
    const ModeDB* modeDB = nullptr;
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
