/*
 * Keeps the camera behind and above its target, using only the target's horizontal heading so that
 * pitch and roll do not swing it.
 */
#include "vehicles/devtools/ChaseCamera.h"

#include "engine/core/Time.h"

Vector3 ChaseCamera::Desired() const {
    const Transform* t = target.get();
    Vector3 back = Vector3::ProjectOnPlane(t->forward(), Vector3::up()).normalized();
    // A target pointing straight up or down has no horizontal heading, so world forward stands in.
    if (back == Vector3::zero()) back = Vector3::forward();
    return t->position() - back * distance + Vector3::up() * height;
}

void ChaseCamera::Snap() {
    if (!target) return;
    transform()->setPosition(Desired());
    transform()->LookAt(target->position() + Vector3::up() * lookHeight);
}

void ChaseCamera::LateUpdate() {
    if (!target) return;
    // With follow at 6 and 60 frames a second, each frame closes a tenth of the gap.
    transform()->setPosition(Vector3::Lerp(transform()->position(), Desired(), Time::deltaTime() * follow));
    transform()->LookAt(target->position() + Vector3::up() * lookHeight);
}
