#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Mesh.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"
#include "engine/physics/RaycastHit.h"

class MeshRenderer;
class Transform;

namespace KelLib::ShadowSystem {

/// A blob shadow: bends its flat mesh onto the ground below by casting a ray from each vertex,
/// once when enabled or every frame (runOnce off). Vertices whose ray misses keep their place.
class ShadowSnap : public Behaviour {
public:
    uint32_t snapToLayers = 0;  // the ground's layers
    bool runOnce = true;
    bool isDynamic = false;  // cast along the light object's forward (tag "LightDirection")
    float positionOffset = 0.05f;  // m above the hit point
    float originOffset = 1.0f;     // m: ray start above the vertex
    float rayLength = 4.0f;        // m

    /// Shows or hides the shadow mesh and switches the component.
    void SetState(bool state);
    /// Bends the mesh onto the ground now.
    void Snap();

    /// The mesh being bent (null before the first enable).
    const MeshPtr& mesh() const { return mesh_; }
    bool destroyed() const { return destroyed_; }
    /// Snaps done since the component was created.
    int snapCount() const { return snaps_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine SnapEveryFrame(unsigned generation);
    Transform* LightObject();

    MeshPtr mesh_;
    std::vector<Vector3> originalVertices_, workingVertices_;
    Ref<MeshRenderer> renderer_;
    Ref<Transform> light_;
    RaycastHit hit_;
    bool destroyed_ = false;
    int snaps_ = 0;
    unsigned generation_ = 0;  // a new enable ends the routine of the one before
};

}  // namespace KelLib::ShadowSystem
