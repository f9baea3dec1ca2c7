/*
 * Compares the car's travel direction with the look-ahead target's heading and turns the angle
 * into Cautious, which lowers the desired speed. The gap between desired and actual speed becomes
 * pedal values, and the target's position becomes a steering value. The results stay in the
 * module's own fields for others to read.
 */
#include "vehicles/car/BrakingAssist.h"

#include "engine/core/Time.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/controls/InputManager.h"

namespace CarModules {

void BrakingAssist::SetEnabled(bool enable) {
    Enabled = enable;
    if (!enable) Clear();
}

void BrakingAssist::Clear() {
    Cautious = 0;
    AccelInput = 0;
    BrakeInput = 0;
    SteeringInput = 0;
}

void BrakingAssist::Update(float deltaTime) {
    if (!Enabled || !car) return;
    const float topSpeed = car->engine.TopSpeed;
    Transform* target = car->wpTracker.Target.get();
    const Vector3 d = car->TravelDirection();
    // Without a look-ahead target there is no bend to be cautious about.
    Cautious = target ? Math::InverseLerp(0.0f, cautiousAngle, Vector3::Angle(target->forward(), d)) : 0.0f;
    // With top speed 50 and intensity 0.45, Cautious 0.5 gives 38.75 and Cautious 1 gives 27.5.
    desiredSpeed = Math::Lerp(topSpeed, topSpeed * (1.0f - intensity), Cautious);

    const float u = car->inputs.UserSteeringInput;
    const bool steering = Math::Abs(u) > steeringThreshold;
    const float k = deltaTime * 3.0f;
    if (!InputManager::TiltActive) {
        // The driver's own steering switches the help off, and it stays off until 0.3 s after the
        // last such input.
        if (steering) {
            lastUserSteeringTime = Time::time();
            steeringIntensity = 0;
        } else if (Time::time() > lastUserSteeringTime + 0.3f) {
            steeringIntensity = Math::Lerp(steerIntensity, 1.0f, k);
        }
    }
    SteeringInput = 0;
    if (steeringIntensity > 0 && target) {
        const Vector3 p = car->transform()->InverseTransformPoint(target->position());
        const float len = p.magnitude();
        const float c = InputManager::TiltActive ? 1.0f : Cautious;
        // A target at the car's own position gives no direction to steer to.
        if (len > 1e-4f) SteeringInput = Math::Clamp(maxSteerAngle * (p.x / len) * steeringIntensity * c, -1.0f, 1.0f);
    }

    const float e = Math::Clamp(desiredSpeed - car->Speed(), -1.0f, 1.0f);
    if (e < 0.1f) {
        BrakeInput = Math::Abs(e);
        AccelInput = 0;
    } else {
        BrakeInput = 0;
        // The lower bound keeps some throttle in a bend: e = 1 with Cautious 0.8 gives 0.4, not
        // 0.2.
        AccelInput = Math::Clamp(e * (1.0f - Cautious), e * 0.4f, 1.0f);
    }
}

}  // namespace CarModules
