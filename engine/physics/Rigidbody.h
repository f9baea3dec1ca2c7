#pragma once
#include <memory>
#include <source_location>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Quaternion.h"
#include "engine/physics/ForceMode.h"

class btCompoundShape;
class btRigidBody;
class Collider;

/// A simulated body. Its colliders are those on its object and its children (down to the next
/// Rigidbody). The body's frame is the object's: position and rotation follow the transform,
/// the centre of mass is an offset in the object's axes that can change at run time without
/// moving the object. Bodies never sleep unless given a sleep threshold (loose props do; cars
/// must not). Forces accumulate until the next physics step.
/// Every setter that takes a vector rejects a NaN or infinite value with an error line naming
/// the caller, so no NaN can enter a body.
class Rigidbody final : public Component {
public:
    Rigidbody();
    ~Rigidbody() override;

    /// Mass in kg (at least 1e-4).
    float mass() const { return mass_; }
    void setMass(float kg);
    /// Linear drag, 1/s: each step the velocity is multiplied by 1 / (1 + dt × drag).
    float drag() const { return drag_; }
    void setDrag(float d);
    /// Angular drag, 1/s (same law as drag).
    float angularDrag() const { return angularDrag_; }
    void setAngularDrag(float d);
    bool useGravity() const { return useGravity_; }
    void setUseGravity(bool g);
    /// Kinematic bodies are moved by their transform or MovePosition, not by forces.
    bool isKinematic() const { return isKinematic_; }
    void setKinematic(bool k);
    /// Locks the rotation (angular velocity stays zero).
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool f);
    /// Largest angular speed the body may reach, rad/s.
    float maxAngularVelocity() const { return maxAngularVelocity_; }
    void setMaxAngularVelocity(float w) { maxAngularVelocity_ = w > 0 ? w : 0; }

    /// Speed (m/s, and rad/s for turning) under which the body falls asleep after resting 2 s;
    /// 0 (the default) keeps it awake for good. A sleeping body costs no contact work until
    /// something awake touches it, a force or velocity is given to it or it is moved.
    float sleepThreshold() const { return sleepThreshold_; }
    void setSleepThreshold(float speed);
    /// True while the physics world has put the body to sleep.
    bool IsSleeping() const;
    /// Wakes a sleeping body (it may fall asleep again after resting).
    void WakeUp();

    /// Linear velocity of the centre of mass, world space, m/s.
    Vector3 velocity() const;
    void setVelocity(Vector3 v, std::source_location where = std::source_location::current());
    /// Angular velocity, world space, rad/s.
    Vector3 angularVelocity() const;
    void setAngularVelocity(Vector3 w, std::source_location where = std::source_location::current());

    /// Centre of mass in the object's local axes, metres (computed from the colliders until set).
    Vector3 centerOfMass() const { return com_; }
    /// Moves the centre of mass; the object's origin does not move.
    void setCenterOfMass(Vector3 c, std::source_location where = std::source_location::current());
    /// Back to the centre computed from the colliders.
    void ResetCenterOfMass();
    Vector3 worldCenterOfMass() const;
    /// Principal moments of inertia in the object's axes, kg·m² (computed until set).
    Vector3 inertiaTensor() const { return inertia_; }
    void setInertiaTensor(Vector3 i, std::source_location where = std::source_location::current());
    void ResetInertiaTensor();

    /// Pose of the body (the object's origin and rotation as the physics world has them).
    Vector3 position() const;
    Quaternion rotation() const;
    /// Moves the body and its object at once, keeping velocities (teleport).
    void Teleport(Vector3 position, const Quaternion& rotation,
                  std::source_location where = std::source_location::current());
    void Teleport(Vector3 position, std::source_location where = std::source_location::current()) {
        Teleport(position, rotation(), where);
    }
    /// Moves a kinematic body to this position over the next step (it gets the velocity of the
    /// move); on a dynamic body it teleports.
    void MovePosition(Vector3 position, std::source_location where = std::source_location::current());
    void MoveRotation(const Quaternion& rotation, std::source_location where = std::source_location::current());

    /// World-space force (or acceleration, impulse, velocity change) through the centre of mass.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force,
                  std::source_location where = std::source_location::current());
    /// Force given in the object's local axes.
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force,
                          std::source_location where = std::source_location::current());
    /// World-space force applied at a world point (adds the torque about the centre of mass).
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force,
                            std::source_location where = std::source_location::current());
    /// World-space torque, N·m (or angular acceleration rad/s², impulse, velocity change).
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force,
                   std::source_location where = std::source_location::current());
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force,
                           std::source_location where = std::source_location::current());
    /// Velocity of the body at a world point, m/s.
    Vector3 GetPointVelocity(Vector3 worldPoint) const;
    /// Velocity at a point given in the object's local coordinates, m/s.
    Vector3 GetRelativePointVelocity(Vector3 localPoint) const;

    /// The colliders that make up the body (not its triggers).
    const std::vector<Collider*>& colliders() const { return children_; }
    /// True while the body is part of the physics world.
    bool inWorld() const { return registered_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    friend class Collider;
    bool Finite(Vector3 v, const char* what, const std::source_location& where) const;
    Vector3 ToForce(Vector3 f, ForceMode mode) const;
    Vector3 ToTorque(Vector3 t, ForceMode mode) const;

    std::unique_ptr<btCompoundShape> compound_;
    std::unique_ptr<btRigidBody> body_;
    std::vector<Collider*> children_;  // compound order
    std::vector<Collider*> triggers_;  // triggers that follow the body
    float mass_ = 1.0f;
    float drag_ = 0.0f;
    float angularDrag_ = 0.05f;
    float maxAngularVelocity_ = 7.0f;
    float sleepThreshold_ = 0.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    bool freezeRotation_ = false;
    bool comExplicit_ = false;
    bool inertiaExplicit_ = false;
    bool registered_ = false;
    bool hasMoveTarget_ = false;
    Vector3 com_{};
    Vector3 inertia_{1, 1, 1};
    Vector3 moveTargetPos_{};
    Quaternion moveTargetRot_{};
    Vector3 preStepVelocity_{};
    float dampingDt_ = 0.0f;  // step the Bullet damping was computed for
    int worldIndex_ = -1;
    unsigned syncedVersion_ = ~0u;
};
