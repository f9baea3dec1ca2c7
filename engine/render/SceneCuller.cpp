/*
 * Turns one camera's view into draw lists: each visible mesh renderer yields one DrawItem per
 * material, and particle systems are listed whole. Flag and layer tests run first, then the
 * layer's distance limit, then a box test against six planes taken from the view-projection
 * matrix. The mesh lists are sorted at the end. Items borrow pointers to meshes, materials and
 * matrices, so the result must be used before any of those go away.
 */
#include "engine/render/SceneCuller.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"

namespace {
struct Plane {
    float a, b, c, d;
};

struct Frustum {
    Plane p[6];
    explicit Frustum(const Matrix4x4& m) {
        // In clip space a point is inside when x, y and z each lie between -w and w. Row 3 plus or
        // minus row i turns each limit into a plane whose positive side is inside; Visible needs
        // just the sign, so the planes stay unnormalised.
        for (int i = 0; i < 3; ++i) {
            p[i * 2] = {m(3, 0) + m(i, 0), m(3, 1) + m(i, 1), m(3, 2) + m(i, 2), m(3, 3) + m(i, 3)};
            p[i * 2 + 1] = {m(3, 0) - m(i, 0), m(3, 1) - m(i, 1), m(3, 2) - m(i, 2), m(3, 3) - m(i, 3)};
        }
    }
    bool Visible(const Bounds& b) const {
        for (const Plane& q : p) {
            float dist = q.a * b.center.x + q.b * b.center.y + q.c * b.center.z + q.d;
            // The box's reach along the plane normal, in the same scale as dist. With dist = -3
            // and r = 2 the sum is -1, so the whole box is outside.
            float r = Math::Abs(q.a) * b.extents.x + Math::Abs(q.b) * b.extents.y + Math::Abs(q.c) * b.extents.z;
            if (dist + r < 0.0f) return false;
        }
        return true;
    }
};

float DistanceToBounds(Vector3 p, const Bounds& b) {
    Vector3 mn = b.min(), mx = b.max();
    // The point of the box nearest to p; when p is inside it is p itself and the distance is 0.
    Vector3 q{Math::Clamp(p.x, mn.x, mx.x), Math::Clamp(p.y, mn.y, mx.y), Math::Clamp(p.z, mn.z, mx.z)};
    return (q - p).magnitude();
}

float DepthOfBounds(Vector3 p, Vector3 fwd, const Bounds& b) {
    // Subtracting the box's reach gives the depth of its nearest corner: a centre 100 ahead with r
    // = 10 gives 90. Needs a unit-length fwd.
    float r = Math::Abs(fwd.x) * b.extents.x + Math::Abs(fwd.y) * b.extents.y + Math::Abs(fwd.z) * b.extents.z;
    return Vector3::Dot(b.center - p, fwd) - r;
}
}  // namespace

void SceneCuller::Cull(const Camera& cam, const Matrix4x4& viewProjection, CullResult& out) {
    out.Clear();
    Frustum frustum(viewProjection);
    Matrix4x4 camToWorld = cam.cameraToWorldMatrix();
    Vector3 camPos = camToWorld.GetPosition();
    // The camera looks down its local -Z, hence the negation.
    Vector3 camFwd = (-camToWorld.MultiplyVector({0, 0, 1})).normalized();
    auto withinDistance = [&](int layer, const Bounds& b) {
        float limit = cam.layerCullDistances[static_cast<size_t>(layer)];
        // Zero or less means the layer has no limit of its own.
        if (limit <= 0.0f) return true;
        float d = cam.layerCullSpherical ? DistanceToBounds(camPos, b) : DepthOfBounds(camPos, camFwd, b);
        return d <= limit;
    };

    for (Renderer* r : Renderer::all()) {
        GameObject* go = r->gameObject();
        if (!go || !r->enabled() || !go->activeInHierarchy() || r->isDestroying()) continue;
        if ((cam.cullingMask & (1u << go->layer())) == 0) continue;
        auto* mr = dynamic_cast<MeshRenderer*>(r);
        // Batched renderers are already drawn by their merged mesh; listing them too would draw
        // them twice.
        if (!mr || mr->staticBatched()) continue;
        MeshFilter* f = mr->filter();
        if (!f || !f->sharedMesh() || f->sharedMesh()->triangles.empty()) continue;
        Bounds b = mr->bounds();
        if (!withinDistance(go->layer(), b) || !frustum.Visible(b)) {
            ++out.culled;
            continue;
        }
        const auto& mats = mr->sharedMaterials();
        const Matrix4x4* model = &mr->transform()->localToWorldMatrix();
        float dist = (b.center - camPos).magnitude();
        for (const MaterialPtr& m : mats) {
            if (!m) continue;
            // The split is by queue number alone: 2900 still lands in the opaque list, 3000 in the
            // transparent one.
            DrawItem item{mr, &f->sharedMesh(), m.get(), model, m->renderQueue(), dist};
            (item.queue >= RenderQueue::Transparent ? out.transparent : out.opaque).push_back(item);
        }
    }
    // Pointer order means nothing in itself; it just puts equal state side by side.
    std::sort(out.opaque.begin(), out.opaque.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.material->shader() != b.material->shader()) return a.material->shader() < b.material->shader();
        if (a.material != b.material) return a.material < b.material;
        return a.mesh->get() < b.mesh->get();
    });
    // sortingOrder outranks distance, and the stable sort keeps full ties in registry order.
    std::stable_sort(out.transparent.begin(), out.transparent.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        return a.distance > b.distance;
    });

    for (ParticleSystem* ps : ParticleSystem::all()) {
        GameObject* go = ps->gameObject();
        if (!go || !go->activeInHierarchy() || !ps->enabled() || ps->particleCount() == 0) continue;
        if ((cam.cullingMask & (1u << go->layer())) == 0) continue;
        Bounds b = ps->bounds();
        if (!withinDistance(go->layer(), b) || !frustum.Visible(b)) {
            ++out.culled;
            continue;
        }
        out.particles.push_back(ps);
    }
}
