#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GridLayout;
class Prefab;

/// The achievements screen: each time it is shown, one row per achievement of the catalogue,
/// in catalogue order, so the rows show the current completion.
class AchievementList : public Behaviour {
public:
    /// The row template (carries an AchievementNode).
    const Prefab* achievementPrefab = nullptr;
    /// The grid among the children (found on first use when not set).
    Ref<GridLayout> m_grid;

    /// Makes the rows again under the grid.
    void Build();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
