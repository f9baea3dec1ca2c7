#pragma once
#include "engine/render/Renderer.h"

class MeshFilter;

/// Draws the mesh of the MeshFilter on the same object with its materials (submesh 0 uses
/// material 0; extra materials draw the same triangles again, as layered passes).
class MeshRenderer final : public Renderer {
public:
    MeshRenderer() = default;
    explicit MeshRenderer(MaterialPtr m) { setSharedMaterial(std::move(m)); }

    /// The filter on the same object (null when none).
    MeshFilter* filter() const;
    /// The mesh's bounds in world space (a point at the object's position without a mesh).
    Bounds bounds() const override;

    /// Set by StaticBatching when this renderer's mesh is drawn as part of a combined batch.
    bool staticBatched() const { return staticBatched_; }

private:
    friend class StaticBatching;
    bool staticBatched_ = false;
    mutable unsigned boundsTransformVersion_ = ~0u;
    mutable unsigned boundsMeshVersion_ = ~0u;
    mutable const void* boundsMesh_ = nullptr;
    mutable Bounds bounds_;
};
