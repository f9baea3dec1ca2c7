#pragma once
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// The driving assist: slows the car before bends and nudges its steering toward the route's
/// look-ahead target (frame, only while enabled).
class BrakingAssist : public CarModule {
public:
    float intensity = 0.45f;
    float steerIntensity = 0.1f;
    float cautiousAngle = 65;
    float maxSteerAngle = 15;
    float desiredSpeed = 0;
    float Cautious = 0;
    float AccelInput = 0, BrakeInput = 0;
    float SteeringInput = 0;
    float lastUserSteeringTime = 0;
    float steeringIntensity = 0;
    static constexpr float steeringThreshold = 0.2f;

    void SetEnabled(bool enable) override;
    void Update(float deltaTime) override;
    void Clear() override;
};

}  // namespace CarModules
