#pragma once
#include "engine/core/AnimationCurve.h"
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// Turns the steering input into the steer angle of the first two (front) wheels (frame).
class Steering : public CarModule {
public:
    AnimationCurve steeringCurve = AnimationCurve::Linear(0, 1, 1, 0.35f);
    float maxSteeringAngle = 20;
    float Angle = 0;

    void SetEnabled(bool enable) override;
    void Update(float deltaTime) override;
    void Clear() override { Angle = 0; }
};

}  // namespace CarModules
