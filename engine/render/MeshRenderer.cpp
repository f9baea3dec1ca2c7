/*
 * Finds the mesh through the MeshFilter on the same object and turns its local bounds into a
 * world-space box. The box is cached until the transform version, the mesh pointer or the mesh
 * version changes.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/render/MeshFilter.h"

MeshFilter* MeshRenderer::filter() const { return gameObject() ? gameObject()->GetComponent<MeshFilter>() : nullptr; }

Bounds MeshRenderer::bounds() const {
    Transform* t = transform();
    if (!t) return {};
    MeshFilter* f = filter();
    const Mesh* mesh = f ? f->sharedMesh().get() : nullptr;
    unsigned mv = mesh ? mesh->version() : 0;
    // The pointer alone is not enough, because a mesh can be edited in place. An edit that does
    // not raise the mesh's version keeps the old box.
    if (t->version() == boundsTransformVersion_ && mesh == boundsMesh_ && mv == boundsMeshVersion_) return bounds_;
    boundsTransformVersion_ = t->version();
    boundsMesh_ = mesh;
    boundsMeshVersion_ = mv;
    if (!mesh || mesh->vertices.empty()) {
        bounds_ = Bounds(t->position(), Vector3::zero());
        return bounds_;
    }
    // Mesh bounds may be stale when the builder did not recalculate them: use the vertices then.
    Bounds local = mesh->bounds();
    if (local.extents == Vector3::zero() && mesh->vertices.size() > 1) {
        Vector3 mn = mesh->vertices[0], mx = mn;
        for (const Vector3& v : mesh->vertices) {
            mn = Vector3::Min(mn, v);
            mx = Vector3::Max(mx, v);
        }
        local.SetMinMax(mn, mx);
    }
    const Matrix4x4& m = t->localToWorldMatrix();
    Vector3 c = m.MultiplyPoint3x4(local.center);
    Vector3 e = local.extents;
    // Absolute matrix entries give the half-size of the axis-aligned box around the rotated one:
    // extents (2, 1, 1) turned 90 degrees about y become (1, 1, 2). Signed entries could cancel
    // out and shrink it.
    Vector3 we{Math::Abs(m(0, 0)) * e.x + Math::Abs(m(0, 1)) * e.y + Math::Abs(m(0, 2)) * e.z,
               Math::Abs(m(1, 0)) * e.x + Math::Abs(m(1, 1)) * e.y + Math::Abs(m(1, 2)) * e.z,
               Math::Abs(m(2, 0)) * e.x + Math::Abs(m(2, 1)) * e.y + Math::Abs(m(2, 2)) * e.z};
    bounds_.center = c;
    bounds_.extents = we;
    return bounds_;
}
