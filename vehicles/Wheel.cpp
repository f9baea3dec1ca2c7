/*
 * Simulates one wheel as a downward ray plus forces on the car's body. Bind must have found the
 * body and the controller before Step does anything. Step casts the ray, then derives grip,
 * suspension and tyre forces in that order, each stage reading fields the previous one left
 * behind. Update runs separately and uses the last step's contact and RPM to lay skid marks.
 */
#include "vehicles/Wheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Layers.h"
#include "vehicles/TireMarksRenderer.h"
#include "vehicles/VehicleController.h"

namespace {
constexpr float kTwoPi = 2.0f * Mathf::PI;
// The least grip any surface leaves (ice-like ground still steers a little).
constexpr float kMinSurfaceGrip = 0.2f;
}

void Wheel::ApplyBrakeTorque(float torque) {
    brakeTorque = torque;
    const VehicleController* c = car.get();
    const float perWheel = c ? c->brakes.wheelTorque : 0.0f;
    // Scales with the share of the per-wheel brake torque up to 0.1: half of it gives 0.05. The
    // zero test also avoids dividing by a missing controller's torque.
    rollingFriction = (torque <= 0 || perWheel == 0) ? 0.0f : 0.1f * Mathf::Min(1.0f, torque / perWheel);
}

void Wheel::Awake() { Bind(); }

void Wheel::Bind() {
    Rigidbody* body = GetComponentInParent<Rigidbody>();
    rb = body;
    rbTransform = body ? body->transform() : nullptr;
    car = GetComponentInParent<VehicleController>();
    downwards = transform()->TransformDirection(Vector3::down());
    if (Transform* v = visual.get()) visualOrgPos = v->localPosition();
    lastFixedUpdateTime = Time::time();
}

void Wheel::Step() {
    Rigidbody* body = rb.get();
    if (!body || !car) return;
    Transform* self = transform();
    deltaTime = Time::fixedDeltaTime();
    lastFixedUpdateTime = Time::time();
    // The origin is lifted above the wheel, so the lift has to be part of the length. With the
    // default sizes this is 0.1 + 0.36 + 1 = 1.46 m.
    rayLength = suspensionDistance + radius + rayOriginOffset;

    ray.origin = self->position() + self->up() * rayOriginOffset;
    ray.direction = downwards;
    IsGrounded = Physics::Raycast(ray.origin, downwards, hit, rayLength, raycastLayers);
    surfaceGrip = SurfaceGrip();

    const VehicleController& c = *car.get();
    const float circumference = kTwoPi * radius;
    burnoutRpm = c.engine.TopSpeed * CarModules::Drift::burnoutSlipTime / circumference * 60.0f;
    const float s = body->velocity().magnitude() * 60.0f / circumference;
    // Wheel speed comes from body speed, in rpm, and is pulled up towards burnoutRpm under hard
    // drive. burnoutFactor is still the previous step's value here, because GripFactors runs
    // later.
    RPM = s < burnoutRpm ? Mathf::Lerp(s, burnoutRpm, burnoutFactor) : s;

    GripFactors(*body);
    Suspension(*body);
    FrictionAndDrive(*body);
}

float Wheel::SurfaceGrip() const {
    if (!IsGrounded || !hit.collider) return 1.0f;
    // Only the track's road carries a surface grip; verges and props keep the tyres' own.
    const GameObject* ground = hit.collider->gameObject();
    if (!ground || ground->layer() != Layers::roadLayer) return 1.0f;
    const float f = hit.collider->friction();
    // Friction of 0.1 is raised to 0.2 and 1.3 is cut to 1.
    return f > 0 ? Mathf::Clamp(f, kMinSurfaceGrip, 1.0f) : 1.0f;
}

void Wheel::GripFactors(Rigidbody& body) {
    const VehicleController& c = *car.get();
    const float speedFactor = c.SpeedFactor();
    // Burnout starts at 80 percent of the per-wheel engine torque: 90 percent gives 0.5 and full
    // torque gives 1.
    burnoutFactor = powered ? (motorTorque / c.engine.torquePerWheel - 0.8f) / 0.2f : 0.0f;
    burnoutGrip = Mathf::Lerp(1.0f, 1.0f - c.drift.BurnoutSlipEffect(), burnoutFactor);
    rbAngularVelocity = body.angularVelocity().magnitude();
    relativeVelocity = transform()->InverseTransformDirection(body.velocity());
    sideSlideFactorTarget =
        Mathf::Clamp01(Mathf::Abs(slideThreshold * relativeVelocity.x / c.engine.TopSpeed) * (0.5f + 0.5f * speedFactor));
    sideSlideGrip = Mathf::Lerp(1.0f, 1.0f - c.drift.SideSlideEffect, sideSlideFactorTarget);
    const float accel = powered ? c.inputs.AccelInput : 0.0f;
    // The spin rate is converted to degrees per second and weighted by half at full speed factor:
    // 100 degrees per second then gives 0.5. The second term makes it zero for a car at rest
    // without throttle.
    spinoutFactorTarget = Mathf::Clamp01(rbAngularVelocity * 57.29578f * 0.01f * (0.5f + 0.5f * (1.0f - speedFactor))) *
                          Mathf::Clamp01(speedFactor + accel);
    // Eased rather than set, so a brief spin costs little grip; a 0.02 s step closes 2 percent of
    // the gap.
    spinoutFactor = Mathf::Lerp(spinoutFactor, spinoutFactorTarget, deltaTime);
    spinoutGrip = Mathf::Lerp(1.0f, 1.0f - c.drift.SpinoutSlipEffect, spinoutFactor);
    // The worst slip alone decides, so simultaneous slides do not multiply each other's loss.
    lastSideGrip = Mathf::Min(sideSlideGrip, Mathf::Min(burnoutGrip, spinoutGrip));
    // Loose and slippery ground takes grip both ways: longer braking, weaker drive, wider slides.
    _forwardGrip = forwardGrip * burnoutGrip * surfaceGrip;
    _sidewaysGrip = sidewaysGrip * lastSideGrip * surfaceGrip;
}

void Wheel::Suspension(Rigidbody& body) {
    Transform* self = transform();
    Transform* vis = visual.get();
    if (IsGrounded) {
        // With the default sizes, a wheel just touching the ground at its own height hits at 1.36
        // m, giving about 0.068 and a spring force near 4110 N.
        compressionDistance = 1.0f - hit.distance / rayLength;
        const Vector3 p = body.GetPointVelocity(hit.point);
        const Vector3 up = self->up();
        const Vector3 bodyRight = rbTransform ? rbTransform->right() : self->right();
        const Vector3 force = -downwards * (compressionDistance * stiffness) - Vector3::Project(p, up) * damper +
                              self->right() * Vector3::Dot(p, bodyRight);
        body.AddForceAtPosition(force, hit.point);
        // Puts the visual's centre one radius above the contact, taking the ray's lift back out.
        if (vis) vis->setPosition(self->position() + downwards * (hit.distance - radius - rayOriginOffset));
    } else {
        compressionDistance = 1.0f;
        if (vis) vis->setLocalPosition(visualOrgPos + downwards * suspensionDistance);
    }
    if (steerable) self->setLocalRotation(Quaternion::Euler(0, steerAngle, self->localEulerAngles().z));
    if (vis) {
        const VehicleController& c = *car.get();
        // Rpm times 6 is degrees per second, so 100 rpm over 0.02 s adds 12 degrees. RPM carries
        // no sign, hence the separate reverse test.
        if (locked) spinAngle = 0;
        else spinAngle = Mathf::Repeat(spinAngle + RPM * 6.0f * deltaTime * (c.MovingReverseDir() ? -1.0f : 1.0f), 360.0f);
        if (steerable) visualSteer = Mathf::Lerp(visualSteer, 2.0f * steerAngle, 8.0f * deltaTime);
        else visualSteer = steerAngle = 0;
        // Spin is applied inside the steer rotation; the other order would make the steering axis
        // turn with the wheel.
        vis->setLocalRotation(Quaternion::AngleAxis(visualSteer, Vector3::up()) *
                              Quaternion::AngleAxis(spinAngle, Vector3::right()));
    }
}

Wheel::ContactForces Wheel::ComputeContactForces(Vector3 velocity, Vector3 f, Vector3 r, Vector3 u, Vector3 normal,
                                                 float mass) const {
    // Grip fades with the angle between the ground normal and the wheel's up axis.
    const float c = Mathf::Cos(Vector3::Angle(normal, u) * Mathf::Deg2Rad);
    const float a = Vector3::Dot(velocity, f);
    const float s = Vector3::Dot(velocity, r);
    const Vector3 lateral = r * (-_sidewaysGrip * c * mass * s);
    const Vector3 G = f * (-_forwardGrip * c * mass * a);
    const Vector3 rolling = G * rollingFriction;
    const float g = G.magnitude();
    // Braking takes at most what rolling resistance leaves of G: with G at 1000 N and a rolling
    // share of 0.1, the limit is 900 N. At standstill G is zero, and the test avoids dividing by
    // it.
    const Vector3 braking = g > 0 ? G / g * Mathf::Min(brakeTorque / radius, (1.0f - rollingFriction) * g) : Vector3::zero();
    return {lateral + rolling + braking, f * (motorTorque / radius * _forwardGrip)};
}

void Wheel::FrictionAndDrive(Rigidbody& body) {
    Velocity = body.GetPointVelocity(hit.point);
    if (!IsGrounded) return;
    Transform* self = transform();
    const ContactForces forces =
        ComputeContactForces(Velocity, self->forward(), self->right(), self->up(), hit.normal, body.mass());
    // The drive force is applied even when there is nothing to rub against, or a car at rest
    // on flat ground could never move off. Both act at the contact point: one call.
    const Vector3 total = forces.friction + forces.drive;
    if (total.sqrMagnitude() > 0) body.AddForceAtPosition(total, hit.point);
}

void Wheel::Update() {
    Rigidbody* body = rb.get();
    if (!body || !IsGrounded) {
        lastSkid = -1;
        return;
    }
    const Vector3 v = body->velocity();
    const Vector3 local = transform()->InverseTransformDirection(v);
    const float rim = radius * RPM * kTwoPi / 60.0f;
    // A mismatch between rim speed and forward speed counts five times as much as sideways
    // sliding.
    const float k = Mathf::Abs(local.x) + 5.0f * Mathf::Abs(Vector3::Dot(v, transform()->forward()) - rim);
    if (k >= showMarkSkidLimit) {
        // The contact dates from the last physics step, so it is carried forward by the time since
        // then to keep up with the car between steps.
        const Vector3 pos = hit.point + v * (Time::time() - lastFixedUpdateTime);
        // The returned index goes into the next call; a frame without slip resets it to -1, which
        // ends the run of marks.
        lastSkid = TireMarksRenderer::AddMark(pos, hit.normal, 0.8f, Mathf::Clamp01(k / maxSkidIntensity), radius, lastSkid);
    } else {
        lastSkid = -1;
    }
}
