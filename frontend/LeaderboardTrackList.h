#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GridLayout;
class LeaderboardsUI;
class Prefab;

/// The track list of the leaderboards screen: each time it is shown, one row per leaderboard of
/// the selected score type, track by track in catalogue order.
class LeaderboardTrackList : public Behaviour {
public:
    /// The row template (carries a LeaderboardTrackNode).
    const Prefab* leaderboardTrackPrefab = nullptr;
    /// The grid among the children (found on first use when not set).
    Ref<GridLayout> m_grid;

    /// Makes the rows again under the grid.
    void Build();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Ref<LeaderboardsUI> m_manager;
};
