/*
 * Picks one torque from the pedals and travel direction, then applies it to the grounded wheels.
 */
#include "vehicles/car/Brakes.h"

#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/Wheel.h"

namespace CarModules {

void Brakes::Initialize(VehicleController* car_) {
    // Read before the base call sets Inited, so a repeated Initialize does not multiply the arena
    // factor in again.
    const bool first = !Inited;
    CarModule::Initialize(car_);
    if (first && car->isArena) maxBrakeTorque *= 1.5f;
    wheelTorque = maxBrakeTorque * 0.25f;
}

void Brakes::OnValidate(VehicleController* car_) {
    CarModule::OnValidate(car_);
    wheelTorque = maxBrakeTorque * 0.25f;
}

void Brakes::Update(float deltaTime) {
    (void)deltaTime;
    if (!Inited || !car) return;
    const float t = GetBrakeTorque();
    for (auto& ref : car->engine.wheels)
        if (Wheel* w = ref.get(); w && w->IsGrounded) w->ApplyBrakeTorque(t);
}

// The order of the cases matters: rolling backwards is tested before plain coasting. With
// wheelTorque 1250, coasting gives 225 backwards and 62.5 forwards.
float Brakes::GetBrakeTorque() const {
    const Inputs& in = car->inputs;
    const bool backwards = car->MovingReverseDir();
    if (backwards && in.GasPressed) return wheelTorque * in.AccelInput;
    if (in.NoThrottle() && backwards) return wheelTorque * 0.18f;
    if (in.NoThrottle()) return wheelTorque * 0.05f;
    if (in.IsReversing) return 0.0f;
    return wheelTorque * in.BrakeInput;
}

}  // namespace CarModules
