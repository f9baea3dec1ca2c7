#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class GridLayout;
class Prefab;
class TrackNode;

/// The track window's list: one tile per catalogue track, in table order, made the first time
/// it is shown and refreshed later; a tile is active only when the current mode lists its track.
class TrackList : public Behaviour {
public:
    const Prefab* trackNodePrefab = nullptr;
    std::vector<Ref<TrackNode>> trackNodes;

    bool Created() const { return !trackNodes.empty(); }
    /// Makes the tiles under the grid.
    void CreateTracks();
    /// Refreshes the tiles in table order and shows exactly the listed ones.
    void Sort();
    /// The grid the tiles go under (found among the children when not set).
    Ref<GridLayout> grid;
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    GridLayout* Grid();
};
