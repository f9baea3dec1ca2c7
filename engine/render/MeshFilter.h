#pragma once
#include "engine/core/Component.h"
#include "engine/core/Mesh.h"

/// Holds the mesh a MeshRenderer on the same object draws. Meshes are shared: several filters
/// may hold the same MeshPtr; mesh() gives this filter its own copy first (as dynamic meshes need).
class MeshFilter final : public Component {
public:
    MeshFilter() = default;
    explicit MeshFilter(MeshPtr m) : mesh_(std::move(m)) {}

    /// The mesh as shared with other filters (may be null).
    const MeshPtr& sharedMesh() const { return mesh_; }
    void setSharedMesh(MeshPtr m) { mesh_ = std::move(m); ownsCopy_ = false; }
    /// This filter's own mesh: copies the shared one the first time (an empty mesh when none).
    const MeshPtr& mesh();
    void setMesh(MeshPtr m) { mesh_ = std::move(m); ownsCopy_ = true; }

private:
    MeshPtr mesh_;
    bool ownsCopy_ = false;
};
