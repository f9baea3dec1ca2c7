#pragma once
#include <vector>

#include "engine/core/Mesh.h"
#include "engine/physics/Collider.h"

class btTriangleIndexVertexArray;

/// A collider from a triangle mesh: a static triangle mesh (static objects only), or with
/// `convex` its convex hull (usable on moving bodies). The mesh is copied when the collider
/// joins the world; call setSharedMesh again after editing it.
class MeshCollider final : public Collider {
public:
    MeshCollider();
    explicit MeshCollider(MeshPtr mesh, bool convex = false);
    ~MeshCollider() override;

    const MeshPtr& sharedMesh() const { return mesh_; }
    void setSharedMesh(MeshPtr m);
    bool convex() const { return convex_; }
    void setConvex(bool c);

protected:
    std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) override;
    float volume() const override;

private:
    MeshPtr mesh_;
    bool convex_ = false;
    std::vector<float> verts_;
    std::vector<int> indices_;
    std::unique_ptr<btTriangleIndexVertexArray> array_;
    float volume_ = 0.0f;
};
