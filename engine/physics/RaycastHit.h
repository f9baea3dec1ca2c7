#pragma once
#include "engine/core/Vector3.h"

class Collider;
class Rigidbody;
class Transform;

/// What a ray hit. The collider pointer is valid until objects are destroyed (end of frame).
struct RaycastHit {
    /// World position of the hit, metres.
    Vector3 point;
    /// Unit surface normal at the hit, facing the ray's origin side.
    Vector3 normal;
    /// Distance from the ray's origin, metres.
    float distance = 0.0f;
    /// Triangle index for mesh colliders, -1 otherwise.
    int triangleIndex = -1;
    Collider* collider = nullptr;

    /// The rigid body the collider belongs to, or null for a static collider.
    Rigidbody* rigidbody() const;
    /// The transform of the collider's object (or null).
    Transform* transform() const;
};
