/*
 * Projects the vertices of a shadow mesh onto the ground by raycasts and writes the hits back to
 * the mesh. OnEnable copies the vertices, then either snaps once and drops the copies or starts a
 * routine that snaps each frame until it is told to stop.
 */
#include "vehicles/render/ShadowSnap.h"

#include "engine/core/GameObject.h"
#include "engine/core/Timing.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"

namespace KelLib::ShadowSystem {

void ShadowSnap::OnEnable() {
    destroyed_ = false;
    // After a quick disable and enable, destroyed_ is false again, so the older routine recognises
    // by its outdated number that it must end.
    ++generation_;
    renderer_ = GetComponent<MeshRenderer>();
    MeshFilter* filter = GetComponent<MeshFilter>();
    mesh_ = filter ? filter->mesh() : nullptr;
    if (!mesh_) return;
    mesh_->MarkDynamic();
    originalVertices_ = mesh_->vertices;
    workingVertices_ = mesh_->vertices;
    if (runOnce) {
        Snap();
        originalVertices_.clear();
        workingVertices_.clear();
        return;
    }
    Timing::RunCoroutine(SnapEveryFrame(generation_), this);
}

void ShadowSnap::OnDisable() { destroyed_ = true; }

Routine ShadowSnap::SnapEveryFrame(unsigned generation) {
    while (true) {
        if (generation != generation_ || destroyed_) co_return;
        if (runOnce) {
            originalVertices_.clear();
            workingVertices_.clear();
            co_return;
        }
        // A missing light ends the routine for good; snapping resumes with the next enable.
        if (isDynamic && !LightObject()) co_return;
        Snap();
        co_await NextFrame{};
    }
}

Transform* ShadowSnap::LightObject() {
    if (!light_)
        if (GameObject* go = GameObject::FindWithTag("LightDirection")) light_ = go->transform();
    return light_.get();
}

void ShadowSnap::Snap() {
    if (!mesh_ || originalVertices_.empty()) return;
    Transform* light = isDynamic ? LightObject() : nullptr;
    if (isDynamic && !light) return;
    // A hidden mesh skips the raycasts, but the routine keeps running and picks up once it is
    // shown.
    if (MeshRenderer* r = renderer_.get(); r && !r->enabled()) return;
    Transform* t = transform();
    const Vector3 up = t->up();
    const Vector3 dir = isDynamic ? light->forward() : -up;
    // With the defaults the ray is 5 long: starting 1 above the vertex, it reaches 4 below.
    // Dynamic rays start at the vertex and use the full 5.
    const float length = rayLength + originOffset;
    for (size_t i = 0; i < originalVertices_.size(); ++i) {
        // Rays start from the original vertices, so offsets do not build up over frames. On a miss
        // the vertex keeps its last hit position.
        const Vector3 w = t->TransformPoint(originalVertices_[i]);
        const Vector3 origin = isDynamic ? w : w + up * originOffset;
        if (!Physics::Raycast(origin, dir, hit_, length, snapToLayers)) continue;
        Vector3 local = t->InverseTransformPoint(hit_.point);
        // Added in local space, so it follows the object's own y axis and scale.
        local.y += positionOffset;
        workingVertices_[i] = local;
    }
    ++snaps_;
    mesh_->vertices = workingVertices_;
    mesh_->RecalculateBounds();
    mesh_->MarkChanged();
}

void ShadowSnap::SetState(bool state) {
    if (MeshRenderer* r = renderer_ ? renderer_.get() : GetComponent<MeshRenderer>()) r->setEnabled(state);
    setEnabled(state);
}

}  // namespace KelLib::ShadowSystem
