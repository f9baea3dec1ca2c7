#pragma once
#include <memory>
#include <vector>

#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "vehicles/car/CarModule.h"

class Wheel;

namespace CarModules {

/// The car's engine and automatic gearbox: engine speed, drive torque of the grounded wheels,
/// the centre of mass and the top-speed limit. Ticked every physics step, enabled or not.
class Engine : public CarModule {
public:
    float minRPM = 2000;
    float maxRPM = 7000;
    Ref<Transform> COM;
    float TopSpeedKMH = 150;
    float ReverseTopSpeedKMH = 60;
    float MaxMotorTorque = 150;
    float torquePerWheel = 150 * 0.25f;
    std::vector<float> GearRatios{20, 16, 12, 9, 7, 5.5f};
    float EffectiveGearRatio = 3;
    std::shared_ptr<AnimationCurve> motorCurve = std::make_shared<AnimationCurve>(AnimationCurve::Constant(0, 1, 1));
    std::vector<Ref<Wheel>> wheels = std::vector<Ref<Wheel>>(4);
    float RPM = 0;
    float TopSpeed = 150 / 3.6f;
    float ReverseTopSpeed = 60 / 3.6f;
    int CurrentGear = 0;
    float GearRatio = 0;
    bool IsShifting = false;
    int GroundedWheels = 0;
    Vector3 comOrgPos;
    float shiftingReleaseTimer = 0;
    static constexpr float shiftingTimeoutSec = 0.12f;

    int NumGears() const { return static_cast<int>(GearRatios.size()) - 1; }

    void SetEnabled(bool enable) override;
    void Initialize(VehicleController* car) override;
    void Update(float deltaTime) override;
    void Clear() override;
    void OnValidate(VehicleController* car) override;

    /// Applies a technical level: torque of the whole car, top speed in km/h, torque curve.
    /// A torque or speed of 0 or less is refused (the wheels divide by both).
    void SetSpecs(float maxTorque, float maxSpeed, std::shared_ptr<AnimationCurve> motorCurve);
    /// Brake, drive and rolling friction of every wheel back to 0.
    void ResetWheels();
    void ResetCOM();
    void SetCOM();
    void UpdateAutomaticTransmission(float deltaTime);
    void ApplyTorque();
    /// Drive torque per grounded wheel for the current inputs and engine speed.
    float GetMotorTorqueVsSpeed() const;
    void ClampSpeed();

private:
    void CollectWheels();
    void RecomputeDerived();
};

}  // namespace CarModules
