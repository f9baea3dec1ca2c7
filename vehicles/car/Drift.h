#pragma once
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// Measures how much the car slides: slide angle, skid amount and the drift state; chooses the
/// grip-loss factors the wheels use from the handbrake (physics step).
class Drift : public CarModule {
public:
    float skidLimit = 10;
    bool IsDrifting = false;
    float SkidTotal = 0;
    float sideSlideEffect = 0.2f;
    float spinoutSlipEffect = 0.2f;
    float handbrakeSideSlideEffect = 0.45f;
    float handbrakeSpinoutSlipEffect = 0.8f;
    float SideSlideEffect = 0.2f;
    float SpinoutSlipEffect = 0.2f;
    float SlideAmount = 0;
    float waitForDriftPointsTime = 0;
    static constexpr float burnoutSlipEffect = 0.22f;
    static constexpr float burnoutSlipTime = 0.2f;

    /// 0 while the handbrake is applied (or without a car), else 0.22.
    float BurnoutSlipEffect() const;

    void SetEnabled(bool enable) override;
    void Initialize(VehicleController* car) override;
    void Update(float deltaTime) override;
    void Clear() override;
    /// skidLimit = limit (× 1.1 in an arena run).
    void SetLimit(float limit);
    void EndDrift() { IsDrifting = false; }
    /// SkidTotal / value clamped to 0..1 (0 when there is no skid).
    float GetCurrentSkidOn(float value) const;
};

}  // namespace CarModules
