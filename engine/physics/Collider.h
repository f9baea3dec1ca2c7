#pragma once
#include <memory>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

class btCollisionObject;
class btCollisionShape;
class Rigidbody;
class Transform;

/// Base of the collision shapes. A collider belongs to the nearest Rigidbody in its parents
/// (becoming part of that body's compound shape) or, without one, is static. Triggers report
/// overlaps instead of colliding. Layers come from the object's layer (see Physics for the
/// collision matrix). The collider joins the physics world when enabled and leaves it when
/// disabled or destroyed.
class Collider : public Behaviour {
public:
    ~Collider() override;
    /// Colliders have no step callbacks: the frame loop skips them (a subclass must not add any).
    bool takesStepCallbacks() const override { return false; }

    bool isTrigger() const { return isTrigger_; }
    void setTrigger(bool t);
    /// Friction coefficient, 0..1 (averaged with the other collider's).
    float friction() const { return friction_; }
    void setFriction(float f);
    /// Bounciness, 0..1 (averaged with the other collider's).
    float bounciness() const { return bounciness_; }
    void setBounciness(float b);
    /// The body this collider belongs to, or null when static (or not in the world).
    Rigidbody* attachedRigidbody() const { return attached_; }
    /// World-space bounding box (empty while not in the world).
    Bounds bounds() const;
    /// True while the collider is part of the physics world.
    bool inWorld() const { return registered_; }

protected:
    Collider();
    /// The shape at the given absolute scale, centred on the shape's own origin.
    virtual std::unique_ptr<btCollisionShape> BuildShape(Vector3 scale) = 0;
    /// Centre of the shape in the object's local (unscaled by this call) coordinates.
    virtual Vector3 shapeCenter() const { return Vector3::zero(); }
    /// Volume at the built scale, m³ (mass distribution of compound bodies).
    virtual float volume() const = 0;
    /// Rebuilds the shape after a size change (no-op while out of the world).
    void ShapeChanged();

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Rigidbody;
    std::unique_ptr<btCollisionShape> shape_;
    std::unique_ptr<btCollisionObject> object_;  // static or trigger object
    Rigidbody* attached_ = nullptr;
    int childIndex_ = -1;   // index in the body's compound
    int worldIndex_ = -1;   // slot in the world's collider list
    bool registered_ = false;
    bool isTrigger_ = false;
    float friction_ = 0.6f;
    float bounciness_ = 0.0f;
    Vector3 builtScale_{1, 1, 1};
    unsigned syncedVersion_ = ~0u;
    Transform* ownTransform_ = nullptr;  // set with object_: the transform it follows
    // Contact handlers on this object and its body's object, with the component count they were
    // gathered at (0: gather again).
    std::vector<Ref<Behaviour>> handlers_;
    bool handlersHearTriggers_ = false;
    unsigned handlersStamp_ = 0;
};
