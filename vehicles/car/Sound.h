#pragma once
#include "vehicles/car/CarModule.h"

class Collision;

namespace CarModules {

/// The car's engine and crash sound. Until the sound module is built this keeps the settings
/// the controller gives it and counts the crashes it is told about; it plays nothing.
class Sound : public CarModule {
public:
    float dopplerLevel = 0;
    bool outOfCamera = false;
    float volume = 1;
    bool active = true;
    bool paused = false;
    int crashCount = 0;

    void Initialize(VehicleController* car) override { CarModule::Initialize(car); }
    void Update(float deltaTime) override { (void)deltaTime; }
    void Clear() override {}
    void SetDoppler(float level) { dopplerLevel = level; }
    void SetVolume(bool isOutCamera) { outOfCamera = isOutCamera; }
    void ChangeVolume(float val) { volume = val; }
    void SetActive(bool a) { active = a; }
    void Pause(bool setPaused) { paused = setPaused; }
    /// A collision began (crash sound).
    void CollisionEnter(const Collision& collision) { (void)collision; ++crashCount; }
};

}  // namespace CarModules
