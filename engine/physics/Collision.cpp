/*
 * Forwards to the other collider; without one, both lookups give null.
 */
#include "engine/physics/Collision.h"

#include "engine/physics/Collider.h"

GameObject* Collision::gameObject() const { return collider ? collider->gameObject() : nullptr; }

Transform* Collision::transform() const { return collider ? collider->transform() : nullptr; }
