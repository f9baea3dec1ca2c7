#pragma once
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class Purrmix_mobile;

/// The supercharger's whine: one loop on throttle, a softer one off it. Steps itself each frame.
class SuperCharger_mobile : public Behaviour {
public:
    Ref<Purrmix_mobile> res;
    float masterVolume = 1;
    std::shared_ptr<AudioClip> chargerOnLoopClip;
    std::shared_ptr<AudioClip> chargerOffLoopClip;
    AnimationCurve chargerVolCurve;
    AnimationCurve chargerPitchCurve;
    Ref<AudioSource> chargerOnLoop, chargerOffLoop;
    /// Mixer rpm / maxRPMLimit.
    float clipsValue = 0;

    /// The frame's work (Update calls it).
    void FrameStep();

protected:
    void Start() override;
    void OnDisable() override;
    void Update() override { FrameStep(); }

private:
    void DestroyAllSources();
    /// Makes `live` play `clip` at the curves' volume and pitch and takes `other` away.
    void Drive(Ref<AudioSource>& live, const std::shared_ptr<AudioClip>& clip, Ref<AudioSource>& other);
};
