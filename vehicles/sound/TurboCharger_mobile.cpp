/*
 * Plays a whistle loop, a high-rpm loop and a single shot from the mixer's rpm fraction and pedal.
 * `FrameStep` chooses among them each frame, while `oneShotController` remembers earlier throttle
 * so that a release fires just one shot. `SetVolume` and the curves set the loudness. Disabling
 * the component, or a mixer that cannot play, destroys all three sources.
 */
#include "vehicles/sound/TurboCharger_mobile.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"
#include "vehicles/sound/Purrmix_mobile.h"

namespace {
// At this limiter loudness the whistle turns into the max-rpm loop.
constexpr float kNearLimiter = 0.5f;
// The max-rpm loop carries this far, m.
constexpr float kMaxLoopDistance = 10.0f;
}  // namespace

void TurboCharger_mobile::FindMixer() {
    if (Transform* parent = transform()->parent()) res = parent->gameObject()->GetComponent<Purrmix_mobile>();
}

void TurboCharger_mobile::Start() {
    // Reapplies the stored rate, so a `SetVolume` call made before this point still counts.
    SetVolume(volumeRate_);
    if (!res) FindMixer();
}

void TurboCharger_mobile::OnEnable() {
    // Looks the mixer up again after a short delay, even when `res` is already set; a live
    // one-shot skips the lookup.
    Invoke("rebind", 0.15f, [this] {
        if (!oneShot) FindMixer();
    });
}

void TurboCharger_mobile::OnDisable() { DestroyAllSources(); }

void TurboCharger_mobile::SetVolume(float rate) {
    volumeRate_ = rate;
    masterVolume = Math::Clamp01(m_masterVolume * rate);
}

void TurboCharger_mobile::DestroyAllSources() {
    SoundSourceFactory::Destroy(turboLoop);
    SoundSourceFactory::Destroy(oneShot);
    SoundSourceFactory::Destroy(maxTurboLoop);
}

void TurboCharger_mobile::SetLoop(AudioSource* s) const {
    s->setVolume(chargerVolCurve.Evaluate(clipsValue) * masterVolume);
    s->setPitch(chargerPitchCurve.Evaluate(clipsValue));
}

void TurboCharger_mobile::FrameStep() {
    Purrmix_mobile* mixer = res.get();
    if (!mixer || !mixer->CanPlay()) {
        DestroyAllSources();
        return;
    }
    if (mixer->maxRPMLimit > 0) clipsValue = mixer->engineCurrentRPM / mixer->maxRPMLimit;
    if (mixer->gasPedalPressing) {
        oneShotController = 1;
        // This product only selects the loop; `SetLoop` works out the loudness heard. A curve
        // value of 0.8 at `masterVolume` 0.5 gives 0.4, so the whistle stays.
        if (mixer->maxRPMVolCurve.Evaluate(clipsValue) * masterVolume < kNearLimiter) {
            if (!turboLoop) {
                SoundSourceSpec spec = mixer->SourceSpec(turboLoopClip, 0, 1, true, 1.0f);
                turboLoop = SoundSourceFactory::Create(gameObject(), spec);
            }
            // The loop was created at volume 0 and gets its real volume and pitch here, in the
            // same frame.
            if (AudioSource* s = turboLoop.get()) SetLoop(s);
            SoundSourceFactory::Destroy(maxTurboLoop);
        } else {
            if (mixer->useRPMLimit) {
                if (!maxTurboLoop) {
                    SoundSourceSpec spec = mixer->SourceSpec(maxRpmLoopClip, 0, 1, true, 1.0f);
                    spec.maxDistance = kMaxLoopDistance;
                    maxTurboLoop = SoundSourceFactory::Create(gameObject(), spec);
                }
                if (AudioSource* s = maxTurboLoop.get()) SetLoop(s);
            }
            SoundSourceFactory::Destroy(turboLoop);
        }
    } else {
        SoundSourceFactory::Destroy(turboLoop);
        SoundSourceFactory::Destroy(maxTurboLoop);
        // Clearing the flag after the shot keeps later frames with the pedal up silent.
        if (oneShotController == 1) {
            const auto& clip = clipsValue <= longShotTreshold ? shortShotClip : longShotClip;
            const float pitch = oneShotPitchCurve.Evaluate(clipsValue) * SoundSourceFactory::RandomRange(0.85f, 1.2f);
            // One shot sounds at a time: a quick second release cuts off the first.
            SoundSourceFactory::Destroy(oneShot);
            oneShot = SoundSourceFactory::Create(gameObject(), mixer->SourceSpec(clip, oneShotVolCurve.Evaluate(clipsValue) * masterVolume, pitch, false, 1.0f));
            oneShotController = 0;
        }
    }
    SoundSourceFactory::DestroyIfFinished(oneShot);
}
