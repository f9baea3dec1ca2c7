#pragma once
#include "engine/core/Ref.h"
#include "vehicles/car/CarModule.h"

class Collision;
class Purrmix_mobile;

namespace CarModules {

/// Connects the car to its engine-sound mixer (found among the car's children): each frame it
/// feeds rpm, throttle, reversing, shifting and skid, and it forwards the car's volume, pause,
/// sound on/off, positional-sound and crash requests. A car without a mixer leaves the module
/// disabled and every call does nothing.
class Sound : public CarModule {
public:
    /// The drift amount that counts as full skid sound.
    float driftSoundIntensity = 20;
    Ref<Purrmix_mobile> res;
    bool paused = false;

    /// Inited, a car, a mixer, not paused and the mixer Ready.
    bool CanPlay() const;

    /// Only a module that found its mixer can be enabled.
    void SetEnabled(bool enable) override { Enabled = enable && Inited; }
    void Initialize(VehicleController* car) override;
    void Update(float deltaTime) override;
    void Clear() override;
    /// The sound-effects option on or off.
    void SetActive(bool active);
    /// Spatial blend of the car's sounds: 1 in demo and replay views, else 0.
    void SetDoppler(float doppler);
    /// Mixer volume rate = options' volume, x 1.2 in the driver's view (isOutCamera false).
    void SetVolume(bool isOutCamera);
    /// Mixer volume rate = vol (the options' volume changed).
    void ChangeVolume(float vol);
    void Pause(bool setPaused);
    /// An off-road obstacle hit faster than 7 m/s plays the crash sound.
    void CollisionEnter(const Collision& collision);
};

}  // namespace CarModules
