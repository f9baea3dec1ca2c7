/*
 * Turns the mixer's rpm fraction and pedal state into one of two looping sounds each frame.
 * `Start` looks for the mixer on the parent when none is set; `FrameStep` then refreshes
 * `clipsValue` and tells `Drive` which loop to keep and which to remove. Without a mixer that can
 * play, both loops go.
 */
#include "vehicles/sound/SuperCharger_mobile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "vehicles/sound/Purrmix_mobile.h"

void SuperCharger_mobile::Start() {
    if (!res)
        if (Transform* parent = transform()->parent()) res = parent->gameObject()->GetComponent<Purrmix_mobile>();
}

void SuperCharger_mobile::OnDisable() { DestroyAllSources(); }

void SuperCharger_mobile::DestroyAllSources() {
    SoundSourceFactory::Destroy(chargerOnLoop);
    SoundSourceFactory::Destroy(chargerOffLoop);
}

// Reads the mixer without a null test because `FrameStep` has already made one; a new caller must
// do the same.
void SuperCharger_mobile::Drive(Ref<AudioSource>& live, const std::shared_ptr<AudioClip>& clip, Ref<AudioSource>& other) {
    const Purrmix_mobile* mixer = res.get();
    const float volume = chargerVolCurve.Evaluate(clipsValue) * masterVolume;
    const float pitch = chargerPitchCurve.Evaluate(clipsValue);
    // A live source is only retuned, so a different clip is heard once the source is made anew.
    if (AudioSource* s = live.get()) {
        s->setVolume(volume);
        s->setPitch(pitch);
    } else {
        live = SoundSourceFactory::Create(gameObject(), mixer->SourceSpec(clip, volume, pitch, true, 1.0f));
    }
    SoundSourceFactory::Destroy(other);
}

void SuperCharger_mobile::FrameStep() {
    const Purrmix_mobile* mixer = res.get();
    if (!mixer || !mixer->CanPlay()) {
        DestroyAllSources();
        return;
    }
    if (mixer->maxRPMLimit > 0) clipsValue = mixer->engineCurrentRPM / mixer->maxRPMLimit;
    if (mixer->gasPedalPressing) Drive(chargerOnLoop, chargerOnLoopClip, chargerOffLoop);
    else Drive(chargerOffLoop, chargerOffLoopClip, chargerOnLoop);
}
