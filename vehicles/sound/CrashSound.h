#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Purrmix_mobile;

/// The impact when the car hits an obstacle off the road: one source at a time, destroyed after
/// the clip's length by a delayed call bound to this component.
class CrashSound : public Behaviour {
public:
    Ref<Purrmix_mobile> res;
    float masterVolume = 0.2f;
    float _masterVolume = 0.2f;
    std::shared_ptr<AudioClip> crashSoundClip;
    Ref<AudioSource> crashSound;
    float doppler = 0;

    /// Plays the impact unless one is still playing.
    void OnCrash();
    /// _masterVolume = clamp01(masterVolume x rate); the rate is kept for Start.
    void SetVolume(float rate);
    void ResetDoppler(float value);
    /// Destroys the source once it has finished.
    void DestroyAll();

protected:
    void Start() override;
    void OnDisable() override;
    bool takesStepCallbacks() const override { return false; }

private:
    float volumeRate_ = 1;
};
