#pragma once
#include <string>
#include <vector>

#include "scenes/TrackDefinition.h"

class GameObject;

/// Turns track definitions into scenes: road with its collider ("Road"), the ground around it
/// ("Default"), barriers, rocks and tunnel walls ("Offroad"), trees ("Plant"), cones ("Duba"),
/// the route tagged "WaypointCircuit", the spawn grid under one parent (the first point tagged
/// "Respawn"), the finish trigger, the arena checkpoint positions ("ArenaCheckSpawnpointsParent"),
/// the corner signs ("Signs"), the replay camera points ("ReplayPositionsParent"), tunnel zones,
/// the sun and the camera tagged "MainCamera". A TrackLayout on the root lists them.
class TrackSceneBuilder {
public:
    /// Loads contentDir/tracks/<scene>.json for every track of contentDir/tracks.json and
    /// registers a scene of that name (next free build index). Throws std::runtime_error
    /// naming the file and field when a definition is bad. Returns the scene names in order.
    static std::vector<std::string> RegisterAll(const std::string& contentDir);
    /// Builds a track into the scene being created; returns the root object "Track".
    static GameObject* Build(const TrackDefinition& def);
};
