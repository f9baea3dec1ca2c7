#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "vehicles/sound/SoundSourceFactory.h"

class ShiftingSound_mobile;
class TurboCharger_mobile;
class CrashSound;
class SkidSound;

/// The engine sound of the player's car: up to six looped layers (idle, low, medium and high
/// load, the rev limiter, reversing), each with a volume and a pitch curve over the rpm fraction
/// `clipsValue`. A layer holds a source only while it is louder than `optimisationLevel`; the
/// limiter layer keeps its source while `useRPMLimit` is on, so the high layer does not flutter
/// between its two volume rules. The mixer also steps its shift and skid companions each frame;
/// the turbo and supercharger companions step themselves. Fed each frame by the car's sound
/// module (CarModules::Sound).
class Purrmix_mobile : public Behaviour {
public:
    float mMasterVolume = 1;
    /// mMasterVolume x the last volume rate, 0..1.
    float masterVolume = 1;
    std::shared_ptr<AudioMixerGroup> audioMixer;
    float engineCurrentRPM = 0;
    /// The rpm that counts as 1.0; 0 or less leaves `clipsValue` where it was.
    float maxRPMLimit = 7000;
    float dopplerAmount = 1;
    float pitchMultiplier = 1;
    float optimisationLevel = 0.01f;
    AudioRolloffMode audioRolloffMode = AudioRolloffMode::Custom;
    /// The designer rolloff over distance / maxDistance of every car sound.
    AnimationCurve rolloffCurve;
    float minDistance = 1;
    float maxDistance = 50;
    bool isReversing = false;
    bool useRPMLimit = true;
    bool enableReverseGear = false;
    float carCurrentSpeed = 0;
    float carMaxSpeed = 0;
    bool isShifting = false;
    bool gasPedalPressing = false;
    float gasPedalValue = 0;

    std::shared_ptr<AudioClip> idleClip;
    AnimationCurve idleVolCurve, idlePitchCurve;
    std::shared_ptr<AudioClip> lowOnClip;
    AnimationCurve lowVolCurve, lowPitchCurve;
    std::shared_ptr<AudioClip> medOnClip;
    AnimationCurve medVolCurve, medPitchCurve;
    std::shared_ptr<AudioClip> highOnClip;
    AnimationCurve highVolCurve, highPitchCurve;
    std::shared_ptr<AudioClip> maxRPMClip;
    AnimationCurve maxRPMVolCurve;
    std::shared_ptr<AudioClip> reversingClip;
    AnimationCurve reversingVolCurve, reversingPitchCurve;

    Ref<AudioSource> engineIdle, lowOn, medOn, highOn, maxRPM, reversing;
    /// The rpm fraction in steps of 0.01.
    float clipsValue = 0;
    bool Ready = false;
    bool Paused = false;

    Ref<ShiftingSound_mobile> shiftSound;
    Ref<TurboCharger_mobile> turboCharger;
    Ref<CrashSound> crashSound;
    Ref<SkidSound> skidSound;

    float SkidAmount() const { return skidAmount_; }
    void SetSkidAmount(float amount) { skidAmount_ = amount; }

    /// Ready, not paused and enabled.
    bool CanPlay() const;
    /// Pausing destroys every source; the next frame after resuming makes them again.
    void Pause(bool paused);
    /// Enables or disables the mixer and its four companions; disabled, it destroys its sources.
    void SetActive(bool active);
    /// masterVolume = clamp01(mMasterVolume x rate); the companions take the same rate.
    void SetVolume(float rate);
    /// The spatial blend of every engine source and of the companions' new sources.
    void ResetDoppler(float doppler);
    /// The crash companion's impact, unless one is still playing.
    void PlayCrash();
    /// Finds the four companions among the children (also done when the mixer is created).
    void BindCompanions();
    /// Destroys the engine sources and the companions' (finished) ones.
    void DestroyAllSources();

    /// The frame's layer work (Update) and the after-frame limiter and reversing checks
    /// (LateUpdate); public so a benchmark can time exactly the mixer's work.
    void FrameStep();
    void AfterFrameStep();

    /// A source set up with the mixer's rolloff and distances (companions use it too).
    SoundSourceSpec SourceSpec(std::shared_ptr<AudioClip> clip, float volume, float pitch, bool loop, float spatialBlend) const;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { FrameStep(); }
    void LateUpdate() override { AfterFrameStep(); }

private:
    /// One looped layer with a live source only while `v` is above the optimisation level.
    void StepLayer(Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip, const AnimationCurve& volume,
                   const AnimationCurve& pitch, bool throttle);
    void StepHigh();
    void StepLimiter();
    void StepReversing();
    /// The high layer's volume before any throttle factor: a loud limiter takes it down.
    float HighVolumeAtLimiter(float v) const;
    AudioSource* CreateLayer(const std::shared_ptr<AudioClip>& clip, float volume, float pitch);

    float skidAmount_ = 0;
};
