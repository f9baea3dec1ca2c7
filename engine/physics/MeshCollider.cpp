/*
 * Builds a convex hull or a triangle mesh shape from a scaled copy of the mesh. The triangle shape
 * reads verts_, indices_ and array_ in place, so these must outlive it and stay unchanged while it
 * exists.
 */
#include "engine/physics/MeshCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/core/Log.h"

MeshCollider::MeshCollider() = default;

MeshCollider::MeshCollider(MeshPtr mesh, bool convex) : mesh_(std::move(mesh)), convex_(convex) {}

MeshCollider::~MeshCollider() {
    // Leave the world while the triangle arrays still exist.
    OnDisable();
}

void MeshCollider::setSharedMesh(MeshPtr m) {
    mesh_ = std::move(m);
    ShapeChanged();
}

void MeshCollider::setConvex(bool c) {
    convex_ = c;
    ShapeChanged();
}

std::unique_ptr<btCollisionShape> MeshCollider::BuildShape(Vector3 scale) {
    // This frees the data an earlier triangle shape points into, so callers must destroy the old
    // shape before calling; PhysicsWorld resets shape_ first.
    verts_.clear();
    indices_.clear();
    array_.reset();
    volume_ = 0.0f;
    const bool usable = mesh_ && mesh_->triangles.size() >= 3 && !mesh_->vertices.empty();
    if (!usable) {
        Log::Warning("MeshCollider '" + name() + "' has no triangles");
        return std::make_unique<btEmptyShape>();
    }
    Vector3 mn = Vector3::Scale(mesh_->vertices.front(), scale), mx = mn;
    verts_.reserve(mesh_->vertices.size() * 3);
    for (const Vector3& v : mesh_->vertices) {
        Vector3 s = Vector3::Scale(v, scale);
        verts_.insert(verts_.end(), {s.x, s.y, s.z});
        mn = Vector3::Min(mn, s);
        mx = Vector3::Max(mx, s);
    }
    Vector3 size = mx - mn;
    // The volume of the bounding box, not of the mesh; it serves as this part's weight when a
    // body's mass is shared out.
    volume_ = size.x * size.y * size.z;
    if (convex_) {
        auto hull = std::make_unique<btConvexHullShape>(verts_.data(), static_cast<int>(mesh_->vertices.size()),
                                                        static_cast<int>(3 * sizeof(float)));
        hull->optimizeConvexHull();
        return hull;
    }
    // Rounds down to whole triangles: 8 indices give 6, so the last two are ignored.
    const size_t count = mesh_->triangles.size() / 3 * 3;
    for (size_t i = 0; i < count; ++i) {
        uint32_t idx = mesh_->triangles[i];
        // An index past the end would make Bullet read outside verts_, so one bad index turns the
        // whole collider into an empty shape. volume_ keeps the bounding box value.
        if (idx >= mesh_->vertices.size()) {
            Log::Error("MeshCollider '" + name() + "': triangle index out of range");
            verts_.clear();
            indices_.clear();
            return std::make_unique<btEmptyShape>();
        }
        indices_.push_back(static_cast<int>(idx));
    }
    btIndexedMesh part;
    part.m_numTriangles = static_cast<int>(indices_.size() / 3);
    // Stores raw pointers, so indices_ must not grow after this; it is complete by now.
    part.m_triangleIndexBase = reinterpret_cast<const unsigned char*>(indices_.data());
    part.m_triangleIndexStride = 3 * sizeof(int);
    part.m_numVertices = static_cast<int>(mesh_->vertices.size());
    part.m_vertexBase = reinterpret_cast<const unsigned char*>(verts_.data());
    part.m_vertexStride = 3 * sizeof(float);
    part.m_indexType = PHY_INTEGER;
    part.m_vertexType = PHY_FLOAT;
    array_ = std::make_unique<btTriangleIndexVertexArray>();
    array_->addIndexedMesh(part, PHY_INTEGER);
    return std::make_unique<btBvhTriangleMeshShape>(array_.get(), true, true);
}

float MeshCollider::volume() const { return volume_; }
