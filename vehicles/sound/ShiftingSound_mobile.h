#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Purrmix_mobile;

/// The gear change: a clack of the lever and a pop from the exhaust, once per gear change
/// however many frames it lasts. Stepped by the mixer; its sources play to their end.
class ShiftingSound_mobile : public Behaviour {
public:
    Ref<Purrmix_mobile> res;
    float masterVolumeShift = 0.2f;
    float masterVolumeExhaust = 1;
    float _masterVolumeShift = 0.2f;
    float _masterVolumeExhaust = 1;
    std::shared_ptr<AudioClip> shiftingSoundClip;
    std::shared_ptr<AudioClip> exhaustSoundClip;
    Ref<AudioSource> shiftingSound;
    Ref<AudioSource> exhaustSound;
    /// Set once the current gear change has been played.
    int playOnce = 0;
    float doppler = 0;

    /// Per frame, called by the mixer.
    void _Update();
    /// Working volumes = master volumes x rate (clamped to 0..1); the rate is kept for Start.
    void SetVolume(float rate);
    void ResetDoppler(float value);
    /// Clears playOnce and destroys the sources that have finished.
    void DestroyAll();

protected:
    void Start() override;
    void OnDisable() override;
    bool takesStepCallbacks() const override { return false; }

private:
    float volumeRate_ = 1;
};
