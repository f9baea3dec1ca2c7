/*
 * Plays a lever sound and an exhaust sound together when the mixer's isShifting flag goes up. The
 * mixer calls _Update each frame; playOnce blocks repeats while the flag stays up and is cleared
 * when it drops, which arms the next shift. Both sources are one-shots built from the mixer's
 * settings.
 */
#include "vehicles/sound/ShiftingSound_mobile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "vehicles/sound/Purrmix_mobile.h"

void ShiftingSound_mobile::Start() {
    SetVolume(volumeRate_);
    if (!res)
        if (Transform* parent = transform()->parent()) res = parent->gameObject()->GetComponent<Purrmix_mobile>();
}

void ShiftingSound_mobile::OnDisable() {
    SoundSourceFactory::Destroy(shiftingSound);
    SoundSourceFactory::Destroy(exhaustSound);
}

// Only the working volumes change; sources already playing keep theirs, and the next shift uses
// the new values.
void ShiftingSound_mobile::SetVolume(float rate) {
    volumeRate_ = rate;
    _masterVolumeShift = Math::Clamp01(masterVolumeShift * rate);
    _masterVolumeExhaust = Math::Clamp01(masterVolumeExhaust * rate);
}

void ShiftingSound_mobile::ResetDoppler(float value) {
    doppler = value;
    for (Ref<AudioSource>* r : {&shiftingSound, &exhaustSound})
        if (AudioSource* s = r->get()) s->setSpatialBlend(value);
}

void ShiftingSound_mobile::DestroyAll() {
    playOnce = 0;
    SoundSourceFactory::DestroyIfFinished(shiftingSound);
    SoundSourceFactory::DestroyIfFinished(exhaustSound);
}

void ShiftingSound_mobile::_Update() {
    Purrmix_mobile* mixer = res.get();
    if (!mixer || !mixer->CanPlay() || !isActiveAndEnabled()) {
        DestroyAll();
        return;
    }
    // The end of the shift rearms playOnce but lets both sounds play out; their sources are
    // removed on a later frame, once finished.
    if (!mixer->isShifting) {
        playOnce = 0;
        SoundSourceFactory::DestroyIfFinished(shiftingSound);
        SoundSourceFactory::DestroyIfFinished(exhaustSound);
        return;
    }
    if (playOnce) return;
    // A new shift cuts off what is left of the last one.
    SoundSourceFactory::Destroy(shiftingSound);
    // The handles are about to be overwritten, and a source still playing would otherwise be left
    // with no handle to destroy it.
    SoundSourceFactory::Destroy(exhaustSound);
    shiftingSound = SoundSourceFactory::Create(
        gameObject(), mixer->SourceSpec(shiftingSoundClip, _masterVolumeShift, SoundSourceFactory::RandomRange(0.69f, 1.69f), false, doppler));
    exhaustSound = SoundSourceFactory::Create(
        gameObject(), mixer->SourceSpec(exhaustSoundClip, _masterVolumeExhaust, SoundSourceFactory::RandomRange(0.7f, 1.2f), false, doppler));
    // Set even if a missing clip left a handle null, so creation is not retried on every frame of
    // the shift.
    playOnce = 1;
}
