#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/render/Material.h"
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
    /// Spacing of the road's centre-line samples (mesh, collider and route distances), m.
    static constexpr float kSampleSpacing = 3.0f;

    /// Registers a scene per definition under its scene name (next free build index); returns
    /// the names in order.
    static std::vector<std::string> Register(const std::vector<std::shared_ptr<const TrackDefinition>>& defs);
    /// Builds a track into the scene being created; returns the root object "Track".
    static GameObject* Build(const TrackDefinition& def);
    /// The track alone, without the race content (level manager, camera rig, UI); a scene with
    /// finishes of its own leaves out the route's finish line.
    static GameObject* BuildTrack(const TrackDefinition& def, bool withFinish);
    /// The traffic cone's mesh (base at the origin).
    static MeshPtr ConeMesh();
    /// Makes go a loose cone ("Duba"): the mesh, a box collider and a light body a car knocks away.
    static void MakeCone(GameObject* go, const MeshPtr& mesh, const MaterialPtr& material);
};
