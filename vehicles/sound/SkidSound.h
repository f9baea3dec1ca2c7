#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Purrmix_mobile;

/// The tyre squeal: a looped source whose volume and pitch follow the skid amount (0..1) on the
/// designer curves; it exists only while the curve is loud enough. Stepped by the mixer.
class SkidSound : public Behaviour {
public:
    Ref<Purrmix_mobile> res;
    float masterVolume = 0.2f;
    float _masterVolume = 0.2f;
    std::shared_ptr<AudioClip> skidSoundClip;
    AnimationCurve skidVolCurve;
    AnimationCurve skidPitchCurve;
    Ref<AudioSource> skidSound;
    float doppler = 0;

    /// Per frame, called by the mixer with its skid amount.
    void _Update(float skidAmount);
    /// _masterVolume = clamp01(masterVolume x rate); the rate is kept for Start.
    void SetVolume(float rate);
    void ResetDoppler(float value);
    void DestroyAll();

protected:
    void Start() override;
    void OnDisable() override;
    bool takesStepCallbacks() const override { return false; }

private:
    float volumeRate_ = 1;
};
