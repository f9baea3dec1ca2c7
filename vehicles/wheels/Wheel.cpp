/*
 * Runs the wheel's physics step and lays its tyre marks. `Step` casts the ray, derives `RPM` from
 * the body's speed and has `GripFactors` scale the grips before `FrictionAndDrive` uses them.
 * Between physics steps, `Update` compares the stored `RPM` with the body's motion to judge slip
 * and passes the stored hit to the marks renderer.
 */
#include "vehicles/wheels/Wheel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/physics/Rigidbody.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/TireMarksRenderer.h"

namespace {
constexpr float kTwoPi = 2.0f * Math::PI;
}

void Wheel::ApplyBrakeTorque(float torque) {
    brakeTorque = torque;
    const VehicleController* c = car.get();
    const float perWheel = c ? c->brakes.wheelTorque : 0.0f;
    // Rolling friction follows the share of the car's brake torque per wheel: half gives 0.05,
    // full or more gives 0.1. The zero test also prevents a division by zero.
    rollingFriction = (torque <= 0 || perWheel == 0) ? 0.0f : 0.1f * Math::Min(1.0f, torque / perWheel);
}

void Wheel::Awake() { Bind(); }

void Wheel::Bind() {
    RaycastWheel::Bind();
    lastFixedUpdateTime = Time::time();
}

void Wheel::Step() {
    Rigidbody* body = rb.get();
    if (!body || !car) return;
    deltaTime = Time::fixedDeltaTime();
    lastFixedUpdateTime = Time::time();
    CastRay();

    const VehicleController& c = *car.get();
    const float circumference = kTwoPi * radius;
    burnoutRpm = c.engine.TopSpeed * CarModules::Drift::burnoutSlipTime / circumference * 60.0f;
    const float s = body->velocity().magnitude() * 60.0f / circumference;
    // `burnoutFactor` still holds the previous step's value, since `GripFactors` runs later. At or
    // above `burnoutRpm` the blend is skipped, as it would slow the wheel below the car's own
    // speed.
    RPM = s < burnoutRpm ? Math::Lerp(s, burnoutRpm, burnoutFactor) : s;

    GripFactors(*body);
    Suspension(*body, 2.0f);
    // The drive force is applied even when there is nothing to rub against, or a car at rest
    // on flat ground could never move off: only an exactly zero sum is skipped.
    FrictionAndDrive(*body, true);
}

void Wheel::GripFactors(Rigidbody& body) {
    const VehicleController& c = *car.get();
    const float speedFactor = c.SpeedFactor();
    // Burnout starts above 80% of the engine's torque per wheel: 90% gives 0.5 and 100% gives 1.
    burnoutFactor = powered ? (motorTorque / c.engine.torquePerWheel - 0.8f) / 0.2f : 0.0f;
    burnoutGrip = Math::Lerp(1.0f, 1.0f - c.drift.BurnoutSlipEffect(), burnoutFactor);
    rbAngularVelocity = body.angularVelocity().magnitude();
    relativeVelocity = transform()->InverseTransformDirection(body.velocity());
    sideSlideFactorTarget =
        Math::Clamp01(Math::Abs(slideThreshold * relativeVelocity.x / c.engine.TopSpeed) * (0.5f + 0.5f * speedFactor));
    sideSlideGrip = Math::Lerp(1.0f, 1.0f - c.drift.SideSlideEffect, sideSlideFactorTarget);
    const float accel = powered ? c.inputs.AccelInput : 0.0f;
    // Turning at 100 degrees per second gives a full first term at standstill and half of it at
    // speed factor 1. The second term cancels spinout for a car with neither speed nor throttle.
    spinoutFactorTarget = Math::Clamp01(rbAngularVelocity * 57.29578f * 0.01f * (0.5f + 0.5f * (1.0f - speedFactor))) *
                          Math::Clamp01(speedFactor + accel);
    // Eases towards the target by the step's time, so a brief spin costs little grip.
    spinoutFactor = Math::Lerp(spinoutFactor, spinoutFactorTarget, deltaTime);
    spinoutGrip = Math::Lerp(1.0f, 1.0f - c.drift.SpinoutSlipEffect, spinoutFactor);
    // The worst of the three effects sets sideways grip, while forward grip suffers from burnout
    // alone.
    lastSideGrip = Math::Min(sideSlideGrip, Math::Min(burnoutGrip, spinoutGrip));
    _forwardGrip = forwardGrip * burnoutGrip;
    _sidewaysGrip = sidewaysGrip * lastSideGrip;
}

void Wheel::Update() {
    Rigidbody* body = rb.get();
    if (!body || !IsGrounded) {
        // Forgetting the index makes the next slip start a new trail instead of bridging the gap.
        lastSkid = -1;
        return;
    }
    const Vector3 v = body->velocity();
    const Vector3 local = transform()->InverseTransformDirection(v);
    const float rim = radius * RPM * kTwoPi / 60.0f;
    // Adds sideways speed to five times the gap between forward and rim speed: 1 sideways, 10
    // forward and a rim at 10.5 give 3.5.
    const float k = Math::Abs(local.x) + 5.0f * Math::Abs(Vector3::Dot(v, transform()->forward()) - rim);
    if (k >= showMarkSkidLimit) {
        // The hit dates from the last physics step, so it is moved on by the body's velocity for
        // the time since.
        const Vector3 pos = hit.point + v * (Time::time() - lastFixedUpdateTime);
        TireMarksRenderer* marks = TireMarksRenderer::Instance;
        lastSkid = marks ? marks->AddMark(pos, hit.normal, 0.8f, Math::Clamp01(k / maxSkidIntensity), radius, lastSkid) : -1;
    } else {
        lastSkid = -1;
    }
}
