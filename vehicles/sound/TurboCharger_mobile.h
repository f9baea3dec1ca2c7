#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Purrmix_mobile;

/// The turbo: a whistle loop on throttle (a harder one near the limiter) and one blow-off shot
/// each time the throttle is released after being held. Steps itself each frame.
class TurboCharger_mobile : public Behaviour {
public:
    Ref<Purrmix_mobile> res;
    /// Mixer rpm / maxRPMLimit, not rounded.
    float clipsValue = 0;
    float m_masterVolume = 1;
    float masterVolume = 1;
    std::shared_ptr<AudioClip> turboLoopClip;
    std::shared_ptr<AudioClip> maxRpmLoopClip;
    AnimationCurve chargerVolCurve;
    AnimationCurve chargerPitchCurve;
    /// Above this rpm fraction the long blow-off plays, at or below it the short one.
    float longShotTreshold = 0.8f;
    std::shared_ptr<AudioClip> longShotClip;
    std::shared_ptr<AudioClip> shortShotClip;
    AnimationCurve oneShotVolCurve;
    AnimationCurve oneShotPitchCurve;
    Ref<AudioSource> turboLoop, oneShot, maxTurboLoop;
    /// 1 while the throttle has been held since the last blow-off.
    int oneShotController = 0;

    /// masterVolume = clamp01(m_masterVolume x rate); the rate is kept for Start.
    void SetVolume(float rate);
    /// The frame's work (Update calls it).
    void FrameStep();
    void DestroyAllSources();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override { FrameStep(); }

private:
    void FindMixer();
    void SetLoop(AudioSource* s) const;
    float volumeRate_ = 1;
};
