#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "vehicles/wheels/Ray.h"

class Rigidbody;
class VehicleController;

/// What every raycast wheel shares: the ground ray, the spring-and-damper suspension with the
/// placed and turned visual, and the tyre friction and drive at the contact. `Wheel` and
/// `CarWheel` build their physics steps from these parts.
class RaycastWheel : public Behaviour {
public:
    bool steerable = false;
    bool powered = true;
    uint32_t raycastLayers = 0xFFFFFFFFu;
    Ref<Transform> visual;
    float radius = 0.36f;
    float suspensionDistance = 0.1f;
    float stiffness = 60000;
    float damper = 2500;
    float slideThreshold = 7;
    float forwardGrip = 0.62f;
    float _forwardGrip = 0.62f;
    float sidewaysGrip = 0.62f;
    float _sidewaysGrip = 0.62f;
    float rollingFriction = 0;
    Vector3 Velocity;
    float steerAngle = 0;
    float motorTorque = 0;
    float brakeTorque = 0;
    bool IsGrounded = false;
    float compressionDistance = 1;
    RaycastHit hit;
    Ray ray;
    Vector3 downwards{0, -1, 0};
    Ref<Rigidbody> rb;
    Ref<Transform> rbTransform;
    Ref<VehicleController> car;
    Vector3 visualOrgPos;
    bool locked = false;
    float rayLength = 0;
    float deltaTime = 0.02f;
    float visualSteer = 0;
    float spinAngle = 0;
    float RPM = 0;

    static constexpr float rayOriginOffset = 1.0f;
    static constexpr float compressionAdd = 0.58f;
    /// Wheels step after the racer slot has stepped their car's controller
    /// (VehicleController::kSlotExecutionOrder).
    static constexpr int kExecutionOrder = 100;
    int executionOrder() const override { return kExecutionOrder; }

    void Steer(float angle) { steerAngle = angle; }
    void ApplyTorque(float torque) { motorTorque = torque; }
    void LockWheel(bool lock) { if (!steerable) locked = lock; }
    /// Rolling friction share 0..1.
    void ApplyRollingFriction(float friction) { rollingFriction = Math::Clamp01(friction); }
    /// The wheel's transform.
    Transform* Self() const { return transform(); }

    /// The tyre forces at a contact: friction (lateral, rolling resistance, braking) and drive,
    /// N, for the body's velocity at the contact, the wheel's axes, the hit normal and the mass.
    struct ContactForces {
        Vector3 friction;
        Vector3 drive;
    };
    ContactForces ComputeContactForces(Vector3 velocity, Vector3 f, Vector3 r, Vector3 u, Vector3 normal, float mass) const;

    /// Finds the body and controller among the parents and fixes the ray's world direction (the
    /// wheel's down axis now) and the visual's rest position.
    virtual void Bind();

protected:
    /// Casts the ground ray from 1 m above the wheel along `downwards`; sets `rayLength`, `ray`,
    /// `IsGrounded` and `hit`.
    void CastRay();
    /// The spring-and-damper force at the contact, the visual's place, and the wheel's and the
    /// visual's turn; the visual eases to steerGain × `steerAngle`.
    void Suspension(Rigidbody& body, float steerGain);
    /// Friction and drive at the contact when grounded. With skipWhenZero a step whose forces sum
    /// to exactly zero applies nothing.
    void FrictionAndDrive(Rigidbody& body, bool skipWhenZero);
};
