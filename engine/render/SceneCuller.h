#pragma once
#include <vector>

#include "engine/core/Matrix4x4.h"
#include "engine/core/Mesh.h"

class Camera;
class Material;
class ParticleSystem;
class Renderer;

/// One mesh drawn with one material, as the culling pass found it.
struct DrawItem {
    Renderer* renderer = nullptr;
    const MeshPtr* mesh = nullptr;  // the filter's pointer, valid for the frame
    Material* material = nullptr;
    const Matrix4x4* model = nullptr;
    int queue = 0;
    float distance = 0.0f;  // from the camera, metres (transparent sorting)
};

/// What one camera sees this frame.
struct CullResult {
    std::vector<DrawItem> opaque;       // sorted by queue, shader, material, mesh
    std::vector<DrawItem> transparent;  // sorted back to front within each queue
    std::vector<ParticleSystem*> particles;
    int culled = 0;
    void Clear() {
        opaque.clear();
        transparent.clear();
        particles.clear();
        culled = 0;
    }
};

/// Picks the renderers and particle systems a camera draws: active, enabled, in its culling
/// mask, within the layer's cull distance (or the far plane) and inside the view frustum.
class SceneCuller {
public:
    /// Fills `out` for `cam` (viewProjection = projection x worldToCamera).
    static void Cull(const Camera& cam, const Matrix4x4& viewProjection, CullResult& out);
};
