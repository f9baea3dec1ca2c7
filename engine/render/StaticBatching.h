#pragma once
#include <vector>

class GameObject;

/// Merges the static scenery under a root into few large meshes, one per material, layer and
/// grid cell, so software GL draws a track in tens of calls instead of thousands. The merged
/// renderers stop drawing themselves (their objects, colliders and components stay); the
/// batches are children of the root, in its space. Only combine things that never move, hide or
/// change material afterwards: dynamic meshes and transparent materials are left alone.
class StaticBatching {
public:
    /// Combines every active, enabled mesh renderer under root; cellSize in metres (culling grain).
    /// Returns the number of batch objects made.
    static int Combine(GameObject* root, float cellSize = 120.0f);
};
