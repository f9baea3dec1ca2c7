/*
 * Turns engine rpm into a fraction and uses it to look up the volume and pitch of each looped
 * engine layer, creating and destroying sources as layers become audible or quiet. FrameStep does
 * the main work in a fixed order, and AfterFrameStep then settles the limiter and reversing
 * sources against their flags. The companions are found by BindCompanions, which also gives them
 * the pointer back to this mixer that they need to build their own sources. CanPlay gates both
 * steps.
 */
#include "vehicles/sound/Purrmix_mobile.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "vehicles/sound/CrashSound.h"
#include "vehicles/sound/ShiftingSound_mobile.h"
#include "vehicles/sound/SkidSound.h"
#include "vehicles/sound/TurboCharger_mobile.h"

namespace {
// A limiter source this loud or louder takes the high layer down to 1 / kLimiterDip of its curve.
constexpr float kLimiterLoud = 0.95f;
constexpr float kLimiterDip = 3.3f;
}  // namespace

bool Purrmix_mobile::CanPlay() const { return Ready && !Paused && enabled(); }

void Purrmix_mobile::Awake() { BindCompanions(); }

void Purrmix_mobile::OnEnable() {
    // The companions may have been added after the mixer: look again shortly.
    Invoke("rebind", 0.05f, [this] {
        if (!engineIdle) BindCompanions();
    });
}

void Purrmix_mobile::OnDisable() { DestroyAllSources(); }

// Every companion found gets its res set here, which spares it the parent lookup in its own Start.
// Calling this again simply replaces the handles.
void Purrmix_mobile::BindCompanions() {
    GameObject* go = gameObject();
    if (!go) return;
    shiftSound = go->GetComponentInChildren<ShiftingSound_mobile>(true);
    turboCharger = go->GetComponentInChildren<TurboCharger_mobile>(true);
    crashSound = go->GetComponentInChildren<CrashSound>(true);
    skidSound = go->GetComponentInChildren<SkidSound>(true);
    if (ShiftingSound_mobile* s = shiftSound.get()) s->res = this;
    if (TurboCharger_mobile* t = turboCharger.get()) t->res = this;
    if (CrashSound* c = crashSound.get()) c->res = this;
    if (SkidSound* k = skidSound.get()) k->res = this;
}

void Purrmix_mobile::Pause(bool paused) {
    Paused = paused;
    if (paused) DestroyAllSources();
}

// The companions are switched along with the mixer, so a companion disabled on its own beforehand
// is enabled again by SetActive(true).
void Purrmix_mobile::SetActive(bool active) {
    setEnabled(active);
    if (ShiftingSound_mobile* s = shiftSound.get()) s->setEnabled(active);
    if (TurboCharger_mobile* t = turboCharger.get()) t->setEnabled(active);
    if (CrashSound* c = crashSound.get()) c->setEnabled(active);
    if (SkidSound* k = skidSound.get()) k->setEnabled(active);
    if (!enabled()) DestroyAllSources();
}

void Purrmix_mobile::SetVolume(float rate) {
    // The volume may be set before any companion has been bound, so an entirely empty set triggers
    // a search first; otherwise the rate would not reach them.
    if (shiftSound.empty() && skidSound.empty() && crashSound.empty() && turboCharger.empty()) BindCompanions();
    // The rate scales the unchanged mMasterVolume, so repeated calls do not compound: with 0.8, a
    // rate of 0.5 gives 0.4 and a later rate of 1 gives 0.8 again.
    masterVolume = Math::Clamp01(mMasterVolume * rate);
    if (ShiftingSound_mobile* s = shiftSound.get()) s->SetVolume(rate);
    if (TurboCharger_mobile* t = turboCharger.get()) t->SetVolume(rate);
    if (CrashSound* c = crashSound.get()) c->SetVolume(rate);
    if (SkidSound* k = skidSound.get()) k->SetVolume(rate);
}

void Purrmix_mobile::ResetDoppler(float doppler) {
    dopplerAmount = doppler;
    if (ShiftingSound_mobile* s = shiftSound.get()) s->ResetDoppler(doppler);
    if (CrashSound* c = crashSound.get()) c->ResetDoppler(doppler);
    if (SkidSound* k = skidSound.get()) k->ResetDoppler(doppler);
    for (Ref<AudioSource>* r : {&engineIdle, &lowOn, &medOn, &highOn, &maxRPM, &reversing})
        if (AudioSource* s = r->get()) s->setSpatialBlend(doppler);
}

void Purrmix_mobile::PlayCrash() {
    if (CrashSound* c = crashSound.get()) c->OnCrash();
}

// The engine layers are stopped at once because they loop. The shift and crash companions drop
// only finished sources, so their one-shot sounds ring out, while the skid loop is stopped
// outright. The turbo companion is not touched.
void Purrmix_mobile::DestroyAllSources() {
    for (Ref<AudioSource>* r : {&engineIdle, &lowOn, &medOn, &highOn, &maxRPM, &reversing}) SoundSourceFactory::Destroy(*r);
    if (ShiftingSound_mobile* s = shiftSound.get()) s->DestroyAll();
    if (CrashSound* c = crashSound.get()) c->DestroyAll();
    if (SkidSound* k = skidSound.get()) k->DestroyAll();
}

SoundSourceSpec Purrmix_mobile::SourceSpec(std::shared_ptr<AudioClip> clip, float volume, float pitch, bool loop,
                                           float spatialBlend) const {
    SoundSourceSpec spec;
    spec.clip = std::move(clip);
    spec.volume = volume;
    spec.pitch = pitch;
    spec.loop = loop;
    spec.spatialBlend = spatialBlend;
    spec.rolloff = audioRolloffMode;
    // The spec points at this mixer's curve instead of holding a copy, so it must not outlive the
    // mixer.
    spec.rolloffCurve = &rolloffCurve;
    spec.minDistance = minDistance;
    spec.maxDistance = maxDistance;
    spec.output = audioMixer;
    return spec;
}

AudioSource* Purrmix_mobile::CreateLayer(const std::shared_ptr<AudioClip>& clip, float volume, float pitch) {
    return SoundSourceFactory::Create(gameObject(), SourceSpec(clip, volume, pitch, true, dopplerAmount));
}

// Order matters: clipsValue is updated before any layer reads it, and the high layer runs before
// the limiter, so it reacts to the limiter volume left by the previous frame. For example, 4350
// rpm with a limit of 7000 is 62.14%, which becomes 0.62. With a limit of 0 or less the old
// fraction stays in use.
void Purrmix_mobile::FrameStep() {
    if (!CanPlay()) {
        DestroyAllSources();
        return;
    }
    if (ShiftingSound_mobile* s = shiftSound.get()) s->_Update();
    if (SkidSound* k = skidSound.get()) k->_Update(skidAmount_);
    // Halves round to the even neighbour (the default rounding mode): 12.5 -> 0.12, 13.5 -> 0.14.
    if (maxRPMLimit > 0) clipsValue = std::nearbyint(engineCurrentRPM / maxRPMLimit * 100.0f) / 100.0f;
    // A car without a reversing layer never counts as reversing, so its high layer keeps stepping.
    if (!reversingClip) enableReverseGear = false;
    // A leftover isReversing would make the frame skip StepHigh while StepReversing also returns
    // early, leaving the high layer with nobody to step it.
    if (!enableReverseGear) isReversing = false;

    StepLayer(engineIdle, idleClip, idleVolCurve, idlePitchCurve, false);
    StepLayer(lowOn, lowOnClip, lowVolCurve, lowPitchCurve, true);
    StepLayer(medOn, medOnClip, medVolCurve, medPitchCurve, true);
    if (!isReversing) StepHigh();
    StepLimiter();
    StepReversing();
}

// The audibility test uses the volume before the throttle factor, so lifting off the gas turns a
// layer down without destroying its source. With a curve value of 0.8 and a master volume of 0.5,
// v is 0.4; a gas value of 0.25 then gives 0.1, and 0 gives silence with the source still alive. A
// new source starts at the plain v and gets the throttle factor from the next frame on.
void Purrmix_mobile::StepLayer(Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip,
                               const AnimationCurve& volume, const AnimationCurve& pitch, bool throttle) {
    if (!clip) return;
    const float v = volume.Evaluate(clipsValue) * masterVolume;
    if (v > optimisationLevel) {
        AudioSource* s = source.get();
        if (!s) {
            source = CreateLayer(clip, v, pitch.Evaluate(clipsValue) * pitchMultiplier);
            return;
        }
        s->setVolume(throttle ? v * gasPedalValue : v);
        s->setPitch(pitch.Evaluate(clipsValue) * pitchMultiplier);
    } else {
        SoundSourceFactory::Destroy(source);
    }
}

// With the limiter at 0.95 or louder, a volume of 0.66 becomes 0.2; with a quieter limiter or none
// it passes through unchanged.
float Purrmix_mobile::HighVolumeAtLimiter(float v) const {
    const AudioSource* limiter = maxRPM.get();
    return limiter && limiter->volume() >= kLimiterLoud ? v / kLimiterDip : v;
}

void Purrmix_mobile::StepHigh() {
    if (!highOnClip) return;
    const float v = highVolCurve.Evaluate(clipsValue) * masterVolume;
    if (v <= optimisationLevel) {
        SoundSourceFactory::Destroy(highOn);
        return;
    }
    AudioSource* s = highOn.get();
    const float pitch = highPitchCurve.Evaluate(clipsValue) * pitchMultiplier;
    if (!s) {
        highOn = CreateLayer(highOnClip, v, pitch);
        return;
    }
    float volume = v;
    // There are three cases: no limiter source gives the plain curve volume, a loud limiter
    // divides it by kLimiterDip and ignores the throttle, and a quiet limiter scales it by the
    // throttle. Whether the limiter source exists therefore changes the high layer even when the
    // limiter is silent.
    if (const AudioSource* limiter = maxRPM.get()) volume = limiter->volume() >= kLimiterLoud ? v / kLimiterDip : v * gasPedalValue;
    s->setVolume(volume);
    s->setPitch(pitch);
}

void Purrmix_mobile::StepLimiter() {
    // Without a clip the flag itself is cleared, so AfterFrameStep also sees the limiter as off.
    if (!maxRPMClip) useRPMLimit = false;
    if (!useRPMLimit) return;
    const float v = maxRPMVolCurve.Evaluate(clipsValue) * masterVolume;
    // The limiter has no pitch curve of its own and follows the high layer's, which keeps the two
    // in step.
    const float pitch = highPitchCurve.Evaluate(clipsValue) * pitchMultiplier;
    AudioSource* s = maxRPM.get();
    if (!s) {
        if (v > optimisationLevel) maxRPM = CreateLayer(maxRPMClip, v, pitch);
        return;
    }
    // A quiet limiter keeps its source (turned down) while the layer is on: destroying and
    // re-creating it every other frame would flip the high layer between its two volume rules.
    s->setVolume(v > optimisationLevel ? v : 0.0f);
    s->setPitch(pitch);
}

void Purrmix_mobile::StepReversing() {
    if (!enableReverseGear) return;
    // Reverse gear is available but not engaged, so the loop is removed and StepHigh has already
    // handled the high layer this frame.
    if (!isReversing) {
        SoundSourceFactory::Destroy(reversing);
        return;
    }
    const float v = reversingVolCurve.Evaluate(clipsValue) * masterVolume;
    if (v <= optimisationLevel) {
        SoundSourceFactory::Destroy(reversing);
        return;
    }
    AudioSource* s = reversing.get();
    if (!s) {
        reversing = CreateLayer(reversingClip, v, reversingPitchCurve.Evaluate(clipsValue) * pitchMultiplier);
        return;
    }
    // Reversing, the high layer is set here: its curve, no throttle factor.
    if (AudioSource* high = highOn.get()) high->setVolume(HighVolumeAtLimiter(highVolCurve.Evaluate(clipsValue) * masterVolume));
    s->setVolume(v);
    s->setPitch(reversingPitchCurve.Evaluate(clipsValue) * pitchMultiplier);
}

// Runs in LateUpdate, so it also catches flags that changed after FrameStep.
void Purrmix_mobile::AfterFrameStep() {
    if (!CanPlay()) return;
    // StepReversing returns early when the flag is off, so a source left from before is removed
    // here. The limiter check then waits for the next frame.
    if (!enableReverseGear && reversing) {
        SoundSourceFactory::Destroy(reversing);
        return;
    }
    // Unlike StepLimiter, this creates the source however quiet its curve is, so the high layer
    // finds a limiter from the next frame on and applies its throttle rule.
    if (useRPMLimit && !maxRPM && maxRPMClip) {
        maxRPM = CreateLayer(maxRPMClip, maxRPMVolCurve.Evaluate(clipsValue) * masterVolume,
                             highPitchCurve.Evaluate(clipsValue) * pitchMultiplier);
    } else if (!useRPMLimit && maxRPM) {
        SoundSourceFactory::Destroy(maxRPM);
    }
}
