/*
 * Fits a quad to the camera's view by projecting two opposite viewport corners at `distance` and
 * using their separation as the local scale. Start caches the camera, fits once, and launches the
 * per-frame coroutine only if `update` is already set by then.
 */
#include "vehicles/camera/CameraFov.h"

#include "engine/core/GameObject.h"
#include "engine/core/Timing.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace KelLib::CameraModule {

void CameraFov::Start() {
    camera_ = GetComponentInParent<Camera>();
    if (Camera* c = camera_.get()) cameraTransform_ = c->transform();
    Resize();
    if (update) Timing::RunCoroutine(UpdateEveryFrame(), this);
}

Routine CameraFov::UpdateEveryFrame() {
    while (update) {
        co_await NextFrame{};
        if (!update) break;
        Resize();
    }
}

void CameraFov::Resize() {
    Camera* cam = camera_.get();
    Transform* ct = cameraTransform_.get();
    if (!cam || !ct) return;
    const Quaternion rotation = ct->rotation();
    // With the camera unrotated, the corners differ along world x and y, so the difference reads
    // directly as width and height.
    ct->setRotation(Quaternion::identity());
    Transform* t = transform();
    t->setLocalPosition({0, 0, distance});
    const Vector3 a = cam->ViewportToWorldPoint({0, 0, distance});
    const Vector3 b = cam->ViewportToWorldPoint({1, 1, distance});
    Vector3 scale{Math::Abs(b.x - a.x), Math::Abs(b.y - a.y), t->localScale().z};
    ct->setRotation(rotation);
    if (enlarge != 1.0f) {
        originalSize = scale;
        scale.x *= enlarge;
        scale.y *= enlarge;
    }
    t->setLocalScale(scale);
}

}  // namespace KelLib::CameraModule
