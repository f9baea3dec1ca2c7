/*
 * Derives slide and skid figures from the body's velocity and the wheels' rotation. Update first
 * refreshes the slide amount and the handbrake-blended grip factors, and only then decides whether
 * skid is measured, so those first values stay current while the module is disabled or the car
 * reverses. Enabling starts a one-second wait during which no drift is reported.
 */
#include "vehicles/car/Drift.h"

#include "engine/physics/Rigidbody.h"
#include "foundation/Easing.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/Wheel.h"

using KelLib::Utils::Easing;

namespace CarModules {

float Drift::BurnoutSlipEffect() const { return (!car || car->inputs.HandbrakeActive) ? 0.0f : burnoutSlipEffect; }

void Drift::SetEnabled(bool enable) {
    if (enable) waitForDriftPointsTime = 1.0f;
    CarModule::SetEnabled(enable);
}

void Drift::Initialize(VehicleController* car_) {
    // Taken before the base call sets Inited, so the 1.2 factors below are not compounded by a
    // repeated call.
    const bool first = !Inited;
    CarModule::Initialize(car_);
    if (first && car->isArena) {
        spinoutSlipEffect = 0.85f;
        handbrakeSpinoutSlipEffect = 0.8f;
        sideSlideEffect *= 1.2f;
        handbrakeSideSlideEffect *= 1.2f;
    }
}

// The arena factor needs a bound car; without one the plain limit is stored. A limit of 10 becomes
// 11 in an arena.
void Drift::SetLimit(float limit) { skidLimit = (car && car->isArena) ? limit * 1.1f : limit; }

float Drift::GetCurrentSkidOn(float value) const {
    // Also avoids dividing zero by zero when value is 0.
    if (SkidTotal == 0) return 0.0f;
    return Math::Clamp01(SkidTotal / value);
}

void Drift::Clear() {
    SkidTotal = 0;
    IsDrifting = false;
}

void Drift::Update(float deltaTime) {
    if (!Inited || !car) {
        Clear();
        return;
    }
    Rigidbody* rb = car->Rigid.get();
    const Vector3 velocity = rb ? rb->velocity() : Vector3::zero();
    const float speed = car->VelocityMagnitude;
    // A car at rest has no direction of travel: no slide.
    if (speed > 1e-4f) {
        const Vector3 v = velocity / speed;
        // The clamp keeps rounding errors from pushing the sine outside the range Asin accepts.
        const float s = Math::Clamp(Vector3::Cross(v, car->transform()->forward()).y, -1.0f, 1.0f);
        SlideAmount = Math::Clamp(-Math::Asin(s) / 0.43633232f, -1.0f, 1.0f);
    } else {
        SlideAmount = 0;
    }
    const float h = car->inputs.HandbrakeEfficiency;
    SideSlideEffect = Easing::InQuint(sideSlideEffect, handbrakeSideSlideEffect, h);
    SpinoutSlipEffect = Easing::OutSine(spinoutSlipEffect, handbrakeSpinoutSlipEffect, h);
    if (!Enabled || car->MovingReverseDir()) {
        Clear();
        return;
    }
    if (waitForDriftPointsTime > 0) {
        IsDrifting = false;
        waitForDriftPointsTime -= deltaTime;
        return;
    }
    for (auto& ref : car->engine.wheels) {
        Wheel* w = ref.get();
        if (!w || !w->IsGrounded) continue;
        Transform* wt = w->transform();
        SkidTotal = Math::Abs(wt->InverseTransformDirection(velocity).x);
        // Adds ten times the gap between ground speed and rim speed. Radius 0.35 at 600 RPM gives
        // about 22 m/s at the rim, so 21 m/s forward adds about 9.9.
        SkidTotal += 10.0f * Math::Abs(Vector3::Dot(velocity, wt->forward()) - w->radius * w->RPM * 2.0f * Math::PI / 60.0f);
        IsDrifting = SkidTotal >= skidLimit;
    }
}

}  // namespace CarModules
