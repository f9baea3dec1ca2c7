#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GridLayout;
class Prefab;
class WindowUI;

/// The season window's list: one tile per career season in table order, made the first time it
/// is shown and refreshed later. Showing it clears the career season the game had chosen.
class SeasonList : public Behaviour {
public:
    const Prefab* seasonNodePrefab = nullptr;
    /// The events window, handed to every season tile.
    Ref<WindowUI> windowUI;
    bool created = false;
    Ref<GridLayout> grid;

    void AddChildren();
    void UpdateChildren();
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
