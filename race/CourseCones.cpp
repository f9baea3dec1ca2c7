#include "race/CourseCones.h"

#include "engine/core/GameObject.h"

void CourseCones::Awake() {
    // The first showing: every body of the course is still where the scene put it.
    for (Rigidbody* rb : gameObject()->GetComponentsInChildren<Rigidbody>(true))
        placed_.push_back({rb, rb->transform()->position(), rb->transform()->rotation()});
}

void CourseCones::OnEnable() {
    for (const Placed& p : placed_) {
        Rigidbody* rb = p.body.get();
        if (!rb) continue;
        rb->Teleport(p.position, p.rotation);
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
    }
}
