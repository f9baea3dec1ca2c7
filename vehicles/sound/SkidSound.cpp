/*
 * Keeps one looped skid source in line with the skid amount that the mixer passes to _Update each
 * frame. The amount is looked up on a volume and a pitch curve; a loud enough result creates or
 * adjusts the source, and a quiet one destroys it.
 */
#include "vehicles/sound/SkidSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "vehicles/sound/Purrmix_mobile.h"

namespace {
// The squeal starts once its curve x master volume passes this.
constexpr float kAudible = 0.05f;
}  // namespace

void SkidSound::Start() {
    SetVolume(volumeRate_);
    if (!res)
        if (Transform* parent = transform()->parent()) res = parent->gameObject()->GetComponent<Purrmix_mobile>();
}

void SkidSound::OnDisable() { SoundSourceFactory::Destroy(skidSound); }

void SkidSound::SetVolume(float rate) {
    volumeRate_ = rate;
    _masterVolume = Math::Clamp01(masterVolume * rate);
}

void SkidSound::ResetDoppler(float value) {
    doppler = value;
    if (AudioSource* s = skidSound.get()) s->setSpatialBlend(value);
}

// The source loops and would never finish by itself, so it is stopped at once.
void SkidSound::DestroyAll() { SoundSourceFactory::Destroy(skidSound); }

void SkidSound::_Update(float skidAmount) {
    Purrmix_mobile* mixer = res.get();
    if (!mixer || !mixer->CanPlay() || !isActiveAndEnabled()) {
        DestroyAll();
        return;
    }
    if (!skidSoundClip) return;
    const float curve = skidVolCurve.Evaluate(skidAmount);
    // The test uses the unscaled masterVolume, so the volume rate does not decide whether the
    // source exists. With 0.2 the curve must exceed 0.25: a value of 0.3 gives 0.06 and passes,
    // even at a rate of 0, where the loop runs silently.
    if (curve * masterVolume <= kAudible) {
        DestroyAll();
        return;
    }
    const float pitch = skidPitchCurve.Evaluate(skidAmount);
    if (AudioSource* s = skidSound.get()) {
        s->setVolume(curve * _masterVolume);
        s->setPitch(pitch);
        return;
    }
    skidSound = SoundSourceFactory::Create(gameObject(), mixer->SourceSpec(skidSoundClip, curve * _masterVolume, pitch, true, doppler));
}
