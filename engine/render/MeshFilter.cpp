/*
 * Copies the shared mesh on the first mesh() call and keeps returning that copy until
 * setSharedMesh() resets the flag.
 */
#include "engine/render/MeshFilter.h"

const MeshPtr& MeshFilter::mesh() {
    if (!ownsCopy_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        mesh_->MarkChanged();
        ownsCopy_ = true;
    }
    return mesh_;
}
