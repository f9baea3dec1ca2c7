#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Ref.h"

class GameObject;

/// How a car sound's source is set up when it is created.
struct SoundSourceSpec {
    std::shared_ptr<AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    /// 0 plays flat, 1 fully positional.
    float spatialBlend = 0;
    AudioRolloffMode rolloff = AudioRolloffMode::Logarithmic;
    const AnimationCurve* rolloffCurve = nullptr;  // used with AudioRolloffMode::Custom
    float minDistance = 1;
    float maxDistance = 50;
    std::shared_ptr<AudioMixerGroup> output;
};

/// The car sounds hold a source only while it plays: these make one on an object, playing at
/// once, and take it away again. Sources are never pooled here (the engine pools the voices).
class SoundSourceFactory {
public:
    /// A new source on `owner` set up from `spec` and playing; null without a clip.
    static AudioSource* Create(GameObject* owner, const SoundSourceSpec& spec);
    /// Stops and destroys the source the handle points at (if any) and clears the handle.
    static void Destroy(Ref<AudioSource>& source);
    /// Destroys the source when it has finished playing (a looped one never finishes).
    static void DestroyIfFinished(Ref<AudioSource>& source);
    /// A number in [lo, hi] from the car sounds' own generator: sounds never draw from the
    /// game's seeded random source, so switching the sound on cannot change a race.
    static float RandomRange(float lo, float hi);
};
