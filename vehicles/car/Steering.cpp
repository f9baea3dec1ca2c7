/*
 * Scales the steering input by a speed-dependent curve and the maximum angle and hands the result
 * to the front wheels; disabling the module straightens them.
 */
#include "vehicles/car/Steering.h"

#include "vehicles/car/VehicleController.h"
#include "vehicles/wheels/Wheel.h"

namespace CarModules {

void Steering::SetEnabled(bool enable) {
    CarModule::SetEnabled(enable);
    if (enable) return;
    Angle = 0;
    if (!car) return;
    auto& wheels = car->engine.wheels;
    for (size_t i = 0; i < wheels.size() && i < 2; ++i)
        if (Wheel* w = wheels[i].get()) w->steerAngle = 0;
}

void Steering::Update(float deltaTime) {
    (void)deltaTime;
    if (!car) return;
    // With the default curve, full input gives 20 degrees at standstill and 7 at top speed (0.35 x
    // 20).
    Angle = car->inputs.SteeringInput * steeringCurve.Evaluate(car->SpeedFactor()) * maxSteeringAngle;
    auto& wheels = car->engine.wheels;
    for (size_t i = 0; i < wheels.size() && i < 2; ++i)
        if (Wheel* w = wheels[i].get()) w->steerAngle = Angle;
}

}  // namespace CarModules
