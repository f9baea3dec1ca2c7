#pragma once
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// Speedometer and rev-counter values for the HUD (frame).
class Telemeter : public CarModule {
public:
    float RPMFill = 0;
    int SpeedKMH = 0;
    float speedManipulator = 1;

    void Update(float deltaTime) override;
    /// Resets the rev fill; the level's speed multiplier is kept (it is not a per-run state).
    void Clear() override { RPMFill = 0; }
};

}  // namespace CarModules
