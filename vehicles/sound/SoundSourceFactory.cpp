/*
 * Creates, stops and removes the audio sources used by the car sounds. Callers keep the pointer
 * from Create in a Ref and hand that same Ref to Destroy or DestroyIfFinished, which also clear
 * it.
 */
#include "vehicles/sound/SoundSourceFactory.h"

#include <random>

#include "engine/core/GameObject.h"

AudioSource* SoundSourceFactory::Create(GameObject* owner, const SoundSourceSpec& spec) {
    if (!owner || !spec.clip) return nullptr;
    auto* s = owner->AddComponent<AudioSource>();
    // Everything is configured before the explicit Play below, so the sound starts with its final
    // settings.
    s->setPlayOnAwake(false);
    s->setClip(spec.clip);
    s->setRolloffMode(spec.rolloff);
    if (spec.rolloffCurve) s->setCustomRolloffCurve(*spec.rolloffCurve);
    s->setSpatialBlend(spec.spatialBlend);
    s->setVolume(spec.volume);
    s->setPitch(spec.pitch);
    s->setMinDistance(spec.minDistance);
    s->setMaxDistance(spec.maxDistance);
    s->setLoop(spec.loop);
    if (spec.output) s->setOutputAudioMixerGroup(spec.output);
    s->Play();
    return s;
}

void SoundSourceFactory::Destroy(Ref<AudioSource>& source) {
    if (AudioSource* s = source.get()) {
        s->Stop();
        Object::Destroy(s);
    }
    source.reset();
}

void SoundSourceFactory::DestroyIfFinished(Ref<AudioSource>& source) {
    AudioSource* s = source.get();
    // The source may already be gone while the handle is still set, so the handle is cleared here
    // as well.
    if (!s) {
        source.reset();
        return;
    }
    if (!s->isPlaying()) Destroy(source);
}

float SoundSourceFactory::RandomRange(float lo, float hi) {
    // The generator is shared by all callers and starts from a fixed seed, so the same order of
    // calls gives the same pitches in each run. lo must not be greater than hi.
    static std::minstd_rand generator(20240611u);
    return std::uniform_real_distribution<float>(lo, hi)(generator);
}
