/*
 * Drives the car through its grounded wheels and limits its speed. Set-up collects the wheels and
 * converts the km/h limits to m/s, and SetSpecs replaces torque, top speed and curve with those of
 * a technical level. In each Update the transmission derives RPM and the gear ratio from the
 * body's speed, the torque step uses both, and the speed limit comes last. RPM, GearRatio and the
 * ordered wheel list are the state these steps share.
 */
#include "vehicles/car/Engine.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/ChildSearch.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/Wheel.h"

namespace CarModules {

void Engine::SetEnabled(bool enable) {
    CarModule::SetEnabled(enable);
    // The wheels are reset on switching off as well as on, so that no earlier torque stays on
    // them. Before a car is bound there are no wheels to reset.
    if (car) ResetWheels();
}

void Engine::Initialize(VehicleController* car_) {
    CarModule::Initialize(car_);
    CollectWheels();
    torquePerWheel = MaxMotorTorque * 0.25f;
    // A limit of 180 km/h becomes 50 m/s, the unit ClampSpeed works in.
    TopSpeed = TopSpeedKMH / 3.6f;
    ReverseTopSpeed = ReverseTopSpeedKMH / 3.6f;
    if (Rigidbody* rb = car->Rigid.get()) {
        if (Transform* com = COM.get()) rb->setCenterOfMass(com->localPosition());
        // Stored after the COM object's position has been applied, so ResetCOM returns to that
        // position, or to the body's own centre when there is no COM object.
        comOrgPos = rb->centerOfMass();
    }
    ResetWheels();
}

void Engine::OnValidate(VehicleController* car_) {
    CarModule::OnValidate(car_);
    if (!COM && car) COM = ChildSearch::FindDeep(car->transform(), CarParts::COM);
    CollectWheels();
    RecomputeDerived();
    ReverseTopSpeed = ReverseTopSpeedKMH / 3.6f;
}

// Rebuilds the list from the car's children, so a repeated call does not duplicate wheels.
void Engine::CollectWheels() {
    if (!car) return;
    std::vector<Wheel*> found = car->gameObject()->GetComponentsInChildren<Wheel>(true);
    // The modules rely on the order front left, front right, rear left, rear right.
    auto rank = [](const Wheel* w) { return CarParts::WheelIndex(w->gameObject()->name()); };
    // Wheels with other names share the highest rank and go last; the stable sort keeps them in
    // the order they were found.
    std::stable_sort(found.begin(), found.end(), [&](const Wheel* a, const Wheel* b) { return rank(a) < rank(b); });
    wheels.assign(found.begin(), found.end());
}

void Engine::RecomputeDerived() {
    torquePerWheel = MaxMotorTorque * 0.25f;
    TopSpeed = TopSpeedKMH / 3.6f;
}

void Engine::SetSpecs(float maxTorque, float maxSpeed, std::shared_ptr<AnimationCurve> curve) {
    // A null or empty curve is refused because GetMotorTorqueVsSpeed evaluates motorCurve without
    // a check. Torque and top speed likewise keep their old values when the level gives none.
    if (curve && curve->length() > 0) motorCurve = std::move(curve);
    if (maxTorque > 0) MaxMotorTorque = maxTorque;
    else Log::Warning("Engine: technical level without torque, keeping " + std::to_string(MaxMotorTorque));
    if (maxSpeed > 0) TopSpeedKMH = maxSpeed;
    else Log::Warning("Engine: technical level without top speed, keeping " + std::to_string(TopSpeedKMH));
    RecomputeDerived();
}

void Engine::ResetWheels() {
    for (auto& ref : wheels)
        if (Wheel* w = ref.get()) {
            w->ApplyBrakeTorque(0);
            w->motorTorque = 0;
            w->ApplyRollingFriction(0);
        }
}

void Engine::Clear() {
    if (!Inited) return;
    ResetCOM();
    ResetWheels();
}

void Engine::ResetCOM() {
    Rigidbody* rb = car ? car->Rigid.get() : nullptr;
    if (rb && comOrgPos.sqrMagnitude() != rb->centerOfMass().sqrMagnitude()) rb->setCenterOfMass(comOrgPos);
}

void Engine::SetCOM() {
    Rigidbody* rb = car ? car->Rigid.get() : nullptr;
    Transform* com = COM.get();
    if (!rb || !com) return;
    const Vector3 local = com->localPosition();
    if (local.sqrMagnitude() != rb->centerOfMass().sqrMagnitude()) rb->setCenterOfMass(local);
}

void Engine::Update(float deltaTime) {
    if (!car) return;
    // Must precede ApplyTorque, which relies on the RPM and GearRatio set here.
    UpdateAutomaticTransmission(deltaTime);
    ApplyTorque();
    SetCOM();
    ClampSpeed();
}

void Engine::UpdateAutomaticTransmission(float deltaTime) {
    Rigidbody* rb = car->Rigid.get();
    const float v = rb ? rb->velocity().magnitude() : 0.0f;
    // Uses the ratio chosen in the previous step: 20 m/s with gear ratio 2 and final ratio 3 gives
    // about 1146. Engine speed thus follows body speed, not wheel spin.
    RPM = v / 0.10471976f * GearRatio * EffectiveGearRatio;
    const bool reverse = car->MovingReverseDir();
    if (RPM >= maxRPM * 0.95f && !reverse) {
        // A strong slide holds the current gear, and so does already being in the last one.
        if (CurrentGear < static_cast<int>(GearRatios.size()) - 1 && Math::Abs(car->drift.SlideAmount) < 0.6f) {
            shiftingReleaseTimer = 0;
            IsShifting = true;
            ++CurrentGear;
        }
    } else {
        // In first use GearRatio is 0: the threshold is infinite and clamps to maxRPM.
        const float threshold = Math::Clamp((maxRPM / GearRatio) * EffectiveGearRatio, minRPM, maxRPM);
        if (RPM < threshold && CurrentGear >= 1) {
            --CurrentGear;
            IsShifting = true;
        }
    }
    if (IsShifting) {
        shiftingReleaseTimer += deltaTime;
        if (shiftingReleaseTimer > shiftingTimeoutSec) {
            shiftingReleaseTimer = 0;
            IsShifting = false;
        }
    }
    // Refreshed after the gear decision, so the torque in this step already uses the new gear. An
    // empty list leaves GearRatio as it was.
    if (!GearRatios.empty()) GearRatio = GearRatios[static_cast<size_t>(Math::Clamp(CurrentGear, 0, NumGears()))];
}

void Engine::ApplyTorque() {
    GroundedWheels = 0;
    const float t = GetMotorTorqueVsSpeed();
    for (auto& ref : wheels)
        if (Wheel* w = ref.get(); w && w->IsGrounded) {
            // Counted afresh in each step, since ApplyTorque zeroes the total first.
            ++GroundedWheels;
            w->motorTorque = t;
        }
}

float Engine::GetMotorTorqueVsSpeed() const {
    const Inputs& in = car->inputs;
    // The brake pedal doubles as reverse throttle. Below a signed speed of 1 it gives 70% torque
    // backwards: 100 per wheel, full pedal and ratios 2 and 3 make -420. At higher forward speed
    // the motor gives nothing and slowing down is left to the brakes.
    if (in.BrakePressed)
        return car->SpeedSigned() < 1.0f ? torquePerWheel * -0.7f * in.BrakeInput * GearRatio * EffectiveGearRatio : 0.0f;
    // The curve is read at a fraction of maxRPM: with minRPM 1000, maxRPM 7000 and RPM 4500 the
    // position is 0.5.
    return torquePerWheel * motorCurve->Evaluate((RPM - minRPM) / maxRPM) * GearRatio * EffectiveGearRatio * in.AccelInput;
}

void Engine::ClampSpeed() {
    Rigidbody* rb = car->Rigid.get();
    if (!rb) return;
    const float limit = car->inputs.IsReversing ? ReverseTopSpeed : TopSpeed;
    // Scales the whole velocity vector down, so the direction is kept and any vertical speed
    // shrinks along with the rest.
    if (car->Speed() > limit) rb->setVelocity(Vector3::ClampMagnitude(rb->velocity(), limit));
}

}  // namespace CarModules
