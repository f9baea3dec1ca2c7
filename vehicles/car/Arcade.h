#pragma once
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "vehicles/car/CarModule.h"

namespace CarModules {

/// Body sway of two visual pivots: pitch under throttle and braking, a speed-dependent shake
/// (frame).
class Arcade : public CarModule {
public:
    Ref<Transform> suspensionPivot;
    float suspensionStrength = 1;
    Ref<Transform> roughnessPivot;
    float rougnessStrengh = 1;
    float tempX = 0;
    float suspensionX = 0;
    float pivotX = 0;
    bool gasWasPressed = false;
    float p2z = 0, p2x = 0;

    void Update(float deltaTime) override;
    void Clear() override;
    /// Finds "SuspensionPivot" and "RoughnessPivot" under the car for unset pivots.
    void OnValidate(VehicleController* car) override;
};

}  // namespace CarModules
