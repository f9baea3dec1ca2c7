#pragma once
#include <vector>

#include "engine/physics/ContactPoint.h"

class Collider;
class GameObject;
class Rigidbody;
class Transform;

/// A collision as reported to one of the two colliders: the other collider, its body, the
/// contact points and the relative velocity the two had before the step that reported it.
class Collision {
public:
    /// The other collider.
    Collider* collider = nullptr;
    /// The other collider's rigid body (null when it is static).
    Rigidbody* rigidbody = nullptr;
    /// Velocity of the other body minus this one's, taken before the step, m/s.
    Vector3 relativeVelocity;
    /// Contact points (normals point towards the receiver).
    std::vector<ContactPoint> contacts;
    /// Total impulse the solver applied at the contacts in the step, N·s.
    Vector3 impulse;

    int contactCount() const { return static_cast<int>(contacts.size()); }
    /// Contact i (0 <= i < contactCount()).
    const ContactPoint& GetContact(int i) const { return contacts.at(static_cast<size_t>(i)); }
    /// The other collider's object.
    GameObject* gameObject() const;
    /// The other collider's transform.
    Transform* transform() const;
};
