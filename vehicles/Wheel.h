#pragma once
#include <cstdint>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "vehicles/Ray.h"

class Rigidbody;
class VehicleController;

/// A raycast wheel: each physics step it casts a ray to the ground, computes its wheel speed
/// and grip, and applies the suspension, tyre friction and drive forces to the car's body at the
/// contact point; each frame it lays tyre marks while it slips. Stepped by the engine.
class Wheel : public Behaviour {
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
    float showMarkSkidLimit = 0.5f;
    float maxSkidIntensity = 18;
    int lastSkid = -1;
    float lastFixedUpdateTime = 0;
    float burnoutFactor = 0;
    float burnoutGrip = 1;
    float sideSlideFactorTarget = 0;
    float sideSlideGrip = 1;
    float spinoutFactorTarget = 0, spinoutFactor = 0;
    float spinoutGrip = 1;
    Vector3 relativeVelocity;
    float rbAngularVelocity = 0;
    float lastSideGrip = 1;
    float deltaTime = 0.02f;
    float visualSteer = 0;
    float spinAngle = 0;
    float burnoutRpm = 0;
    float RPM = 0;
    /// Grip of the ground under the wheel: the friction of the collider the ray hit (the track
    /// builder gives asphalt 1, gravel 0.7, snow 0.45), 1 when airborne or on a frictionless hit.
    float surfaceGrip = 1;

    static constexpr float rayOriginOffset = 1.0f;
    static constexpr float compressionAdd = 0.58f;

    void Steer(float angle) { steerAngle = angle; }
    void ApplyTorque(float torque) { motorTorque = torque; }
    void LockWheel(bool lock) { if (!steerable) locked = lock; }
    /// Sets the brake torque and the rolling friction that goes with it.
    void ApplyBrakeTorque(float torque);
    /// Rolling friction share 0..1.
    void ApplyRollingFriction(float friction) { rollingFriction = Mathf::Clamp01(friction); }
    /// The wheel's transform.
    Transform* Self() const { return transform(); }

    /// The tyre forces at a contact: friction (lateral, rolling resistance, braking) and drive,
    /// N, for the body's velocity at the contact, the wheel's axes, the hit normal and the mass.
    struct ContactForces {
        Vector3 friction;
        Vector3 drive;
    };
    ContactForces ComputeContactForces(Vector3 velocity, Vector3 f, Vector3 r, Vector3 u, Vector3 normal, float mass) const;

    /// One physics step (the engine calls it through FixedUpdate).
    void Step();
    /// Rebinds the body and controller found among the parents (after components were added).
    void Bind();

protected:
    void Awake() override;
    void FixedUpdate() override { Step(); }
    void Update() override;

private:
    float SurfaceGrip() const;
    void GripFactors(Rigidbody& body);
    void Suspension(Rigidbody& body);
    void FrictionAndDrive(Rigidbody& body);
};
