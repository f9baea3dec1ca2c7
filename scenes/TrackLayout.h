#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

/// Sits on the root of a built track scene and lists what the builder made, so race code can
/// bind its scene-set fields (first checkpoint position, the checkpoint object, spawn points...)
/// without searching by name.
class TrackLayout final : public Component {
public:
    std::string sceneName;
    bool closed = true;
    float roadWidth = 10;
    /// Route length, metres.
    float length = 0;

    Ref<Transform> route;  // tagged "WaypointCircuit"
    std::vector<Ref<Transform>> waypoints;
    Ref<Transform> spawnpointsParent;
    std::vector<Ref<Transform>> spawnpoints;  // the first is the player's, tagged "Respawn"
    Ref<Transform> finish;
    Ref<Transform> arenaSpawnpointsParent;  // tagged "ArenaCheckSpawnpointsParent"
    Ref<Transform> checkpointFirstPos;
    Ref<Transform> checkpoint;  // the one arena checkpoint object (starts inactive)
    Ref<Transform> signs;       // tagged "Signs"
    Ref<Transform> replayPositions;  // tagged "ReplayPositionsParent"
    std::vector<Ref<Transform>> tunnels;
    Ref<Transform> mainLight;
    Ref<Transform> mainCamera;  // tagged "MainCamera"
    Ref<Transform> road;
};
