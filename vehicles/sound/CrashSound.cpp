/*
 * Plays a single impact sound, with the source settings taken from the mixer in res. OnCrash
 * creates the source and schedules its removal, and the crashSound handle doubles as the busy flag
 * that turns away further crashes until it is cleared.
 */
#include "vehicles/sound/CrashSound.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Timing.h"
#include "engine/core/Transform.h"
#include "vehicles/sound/Purrmix_mobile.h"

// The stored rate is applied again so that a masterVolume assigned after an earlier SetVolume call
// still counts.
void CrashSound::Start() {
    SetVolume(volumeRate_);
    if (!res)
        if (Transform* parent = transform()->parent()) res = parent->gameObject()->GetComponent<Purrmix_mobile>();
}

void CrashSound::OnDisable() { SoundSourceFactory::Destroy(crashSound); }

void CrashSound::SetVolume(float rate) {
    volumeRate_ = rate;
    _masterVolume = Math::Clamp01(masterVolume * rate);
}

void CrashSound::ResetDoppler(float value) {
    doppler = value;
    if (AudioSource* s = crashSound.get()) s->setSpatialBlend(value);
}

// An impact that is still sounding is left to finish, whereas OnDisable cuts it off.
void CrashSound::DestroyAll() { SoundSourceFactory::DestroyIfFinished(crashSound); }

void CrashSound::OnCrash() {
    if (crashSound || !crashSoundClip || !isActiveAndEnabled()) return;
    const Purrmix_mobile* mixer = res.get();
    if (!mixer) return;
    AudioSource* s = SoundSourceFactory::Create(
        gameObject(), mixer->SourceSpec(crashSoundClip, _masterVolume, SoundSourceFactory::RandomRange(0.5f, 1.8f), false, doppler));
    if (!s) return;
    crashSound = s;
    // The clean-up holds a checked handle and dies with this component; it runs only while the
    // object is still active.
    Ref<AudioSource> played = s;
    Ref<CrashSound> self = this;
    Timing::CallDelayed(crashSoundClip->length(), [self, played]() mutable {
        CrashSound* c = self.get();
        if (!c || !c->gameObject()->activeInHierarchy()) return;
        // The handle is cleared only if it still refers to this call's source; after a disable and
        // a new crash it may hold a later one.
        if (c->crashSound.get() == played.get()) c->crashSound.reset();
        SoundSourceFactory::Destroy(played);
    }, this);
}
