#pragma once
#include "engine/core/Vector3.h"

class Collider;

/// One point of a collision, as seen by the receiving collider.
struct ContactPoint {
    /// World position of the contact, metres.
    Vector3 point;
    /// Unit normal pointing from the other collider towards this one.
    Vector3 normal;
    /// Distance between the surfaces (negative while they overlap), metres.
    float separation = 0.0f;
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};
