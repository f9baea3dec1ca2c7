#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "foundation/LevelState.h"

class Transform;

/// On the UI camera: sways the UI view with the car's pitch (the driver bone's and the body's
/// forward direction), once the race is initialised and the car has a driver bone.
class ShakeUICamera : public Behaviour {
public:
    Ref<Transform> player;
    Ref<Transform> driverBone;  // "DriverFrontPos" under the player's car
    float xx = 0;
    bool working = false;

    void OnLevelStateChanged(LevelState state);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
};
