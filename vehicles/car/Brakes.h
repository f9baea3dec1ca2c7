#pragma once
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// Turns the pedals into brake torque on the grounded wheels (physics step).
class Brakes : public CarModule {
public:
    float maxBrakeTorque = 5000;
    float wheelTorque = 5000 * 0.25f;

    void Initialize(VehicleController* car) override;
    void Update(float deltaTime) override;
    void Clear() override {}
    void OnValidate(VehicleController* car) override;
    /// Brake torque per wheel for the current inputs.
    float GetBrakeTorque() const;
};

}  // namespace CarModules
