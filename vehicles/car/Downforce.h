#pragma once
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// Presses the car onto the road in proportion to its speed factor (physics step).
class Downforce : public CarModule {
public:
    float force = 2;  // N per kg at full speed factor

    void Update(float deltaTime) override;
    void Clear() override {}
};

}  // namespace CarModules
