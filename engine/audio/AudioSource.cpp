/*
 * Turns Play and PlayOneShot into OpenAL voices borrowed from the AudioSystem pool: StartVoice
 * takes one, sends its first mix, starts it and puts the source on the system's active list. From
 * then on each AudioSystem update calls Apply to refresh gain and pan, then Reap to give finished
 * voices back, and a source with none left leaves the list. Whether something plays is read from
 * OpenAL itself; paused_ only records that a pause is in force.
 */
#include "engine/audio/AudioSource.h"

#include <AL/al.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace {
// Id 0 means no voice and reads as stopped, so callers can ask about main_ without checking it
// first.
ALint StateOf(unsigned int id) {
    ALint state = AL_STOPPED;
    if (id) alGetSourcei(id, AL_SOURCE_STATE, &state);
    return state;
}
// A voice that reached its end but was not released yet counts as stopped.
bool Live(unsigned int id) { return id && StateOf(id) != AL_STOPPED; }
// A pan no real mix produces, so the first Send always sets the position.
const Vector3 kUnsentPan(9.0f, 9.0f, 9.0f);
}  // namespace

AudioSource::~AudioSource() { ReleaseAll(); }

void AudioSource::setClip(std::shared_ptr<AudioClip> c) {
    if (c == clip_) return;
    // Only the main voice goes. One-shots play on, since each voice holds its own clip pointer.
    ReleaseVoice(main_);
    startTime_ = 0.0f;
    clip_ = std::move(c);
}

void AudioSource::setVolume(float v) { volume_ = std::clamp(v, 0.0f, 1.0f); }

void AudioSource::setPitch(float p) {
    // std::clamp lets NaN through, so non-finite values are caught before it.
    pitch_ = std::isfinite(p) ? std::clamp(p, 0.0f, 10.0f) : 1.0f;
    if (main_.id) alSourcef(main_.id, AL_PITCH, pitch_);
    // No id check is needed: a voice enters shots_ only once it has an id, and Reap erases those
    // it released.
    for (Voice& v : shots_) alSourcef(v.id, AL_PITCH, pitch_);
}

void AudioSource::setLoop(bool l) {
    loop_ = l;
    if (main_.id) alSourcei(main_.id, AL_LOOPING, l ? AL_TRUE : AL_FALSE);
}

void AudioSource::setSpatialBlend(float b) { spatialBlend_ = std::clamp(b, 0.0f, 1.0f); }

void AudioSource::setMinDistance(float d) { minDistance_ = std::max(d, 0.0f); }

void AudioSource::setMaxDistance(float d) { maxDistance_ = std::max(d, 0.0f); }

void AudioSource::Play() {
    if (!clip_) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    // The start time is used once, so a later Play begins at 0 again unless setTime is called.
    const float offset = startTime_;
    startTime_ = 0.0f;
    if (paused_) {
        paused_ = false;
        // Play also ends a pause, so paused one-shots resume here while StartVoice restarts the
        // main voice.
        for (Voice& v : shots_)
            if (StateOf(v.id) == AL_PAUSED) alSourcePlay(v.id);
    }
    StartVoice(main_, clip_, loop_, offset);
}

void AudioSource::PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    if (!clip) return;
    if (!isActiveAndEnabled()) {
        Log::Warning("Can not play a disabled audio source");
        return;
    }
    Voice v;
    v.scale = std::max(volumeScale, 0.0f);
    if (StartVoice(v, clip, false, 0.0f)) shots_.push_back(std::move(v));
}

bool AudioSource::StartVoice(Voice& v, const std::shared_ptr<AudioClip>& clip, bool looping, float offset) {
    AudioSystem& system = AudioSystem::Get();
    const unsigned int buffer = clip->buffer();
    if (!buffer) return false;
    if (v.id) {
        // OpenAL also refuses to change the buffer of a playing or paused source, so the stop must
        // come before AL_BUFFER is set.
        alSourceStop(v.id);  // a restart: rewinds to the start
    } else {
        v.id = system.pool().Acquire();
        if (!v.id) return false;
    }
    alSourcei(v.id, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcei(v.id, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    alSourcef(v.id, AL_PITCH, pitch_);
    v.clip = clip;
    // No real gain is negative, so Send is sure to upload the first value.
    v.gain = -1.0f;
    v.pan = kUnsentPan;
    // Sent before alSourcePlay, so the voice does not start at the pool's default gain of 1.
    Send(v, Compute(CurrentListener()));
    if (offset > 0.0f) alSourcef(v.id, AL_SEC_OFFSET, std::min(offset, clip->length()));
    alSourcePlay(v.id);
    system.Track(this);
    return true;
}

void AudioSource::Stop() {
    ReleaseAll();
    startTime_ = 0.0f;
}

void AudioSource::Pause() {
    if (paused_) return;
    paused_ = true;
    if (StateOf(main_.id) == AL_PLAYING) alSourcePause(main_.id);
    for (Voice& v : shots_)
        if (StateOf(v.id) == AL_PLAYING) alSourcePause(v.id);
}

void AudioSource::UnPause() {
    if (!paused_) return;
    paused_ = false;
    if (StateOf(main_.id) == AL_PAUSED) alSourcePlay(main_.id);
    for (Voice& v : shots_)
        if (StateOf(v.id) == AL_PAUSED) alSourcePlay(v.id);
}

bool AudioSource::isPlaying() const {
    if (StateOf(main_.id) == AL_PLAYING) return true;
    return std::any_of(shots_.begin(), shots_.end(), [](const Voice& v) { return StateOf(v.id) == AL_PLAYING; });
}

float AudioSource::time() const {
    // Without a live voice the position is where the next Play will start.
    if (!Live(main_.id)) return startTime_;
    ALfloat t = 0.0f;
    alGetSourcef(main_.id, AL_SEC_OFFSET, &t);
    return t;
}

void AudioSource::setTime(float seconds) {
    const float len = clip_ ? clip_->length() : 0.0f;
    const float t = std::isfinite(seconds) ? std::clamp(seconds, 0.0f, len) : 0.0f;
    if (Live(main_.id)) {
        alSourcef(main_.id, AL_SEC_OFFSET, t);
    } else {
        startTime_ = t;
    }
}

int AudioSource::timeSamples() const {
    // A pending start time is converted by the clip's rate: 0.5 s at 44100 Hz gives 22050.
    if (!Live(main_.id)) return clip_ ? static_cast<int>(startTime_ * static_cast<float>(clip_->frequency())) : 0;
    ALint s = 0;
    alGetSourcei(main_.id, AL_SAMPLE_OFFSET, &s);
    return s;
}

int AudioSource::voiceCount() const { return (main_.id ? 1 : 0) + static_cast<int>(shots_.size()); }

void AudioSource::OnEnable() {
    if (playOnAwake_ && clip_) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseAll(); }

void AudioSource::ReleaseVoice(Voice& v) {
    // Get() would start a silent system if none were running, so a source torn down after shutdown
    // must check first.
    if (v.id && AudioSystem::initialized()) AudioSystem::Get().pool().Release(v.id);
    v = Voice{};
}

void AudioSource::ReleaseAll() {
    ReleaseVoice(main_);
    for (Voice& v : shots_) ReleaseVoice(v);
    shots_.clear();
    paused_ = false;
    // AudioSystem keeps raw pointers, so a source has to leave its list before it is destroyed.
    if (AudioSystem::initialized()) AudioSystem::Get().Untrack(this);
}

AudioSource::Listener AudioSource::CurrentListener() {
    const AudioListener* l = AudioListener::current();
    if (!l) return {Vector3(0, 0, 0), Quaternion::identity(), AudioListener::volume()};
    const Transform* t = l->transform();
    // The inverse rotation turns world offsets into the listener's frame, which is what Compute
    // needs.
    return {t->position(), Quaternion::Inverse(t->rotation()), AudioListener::volume()};
}

AudioSource::Mix AudioSource::Compute(const Listener& listener) const {
    const float group = group_ ? group_->effectiveGain() : 1.0f;
    Mix m{mute_ ? 0.0f : volume_ * group * listener.volume, Vector3(0.0f, 0.0f, -1.0f)};
    if (spatialBlend_ > 0.0f && m.gain > 0.0f) {
        const Vector3 local = listener.inverseRotation * (transform()->position() - listener.position);
        const float fade = AudioRolloff::Gain(rolloffMode_, local.magnitude(), minDistance_, maxDistance_, customCurve_);
        m.gain *= AudioRolloff::BlendedGain(fade, spatialBlend_);
        m.pan = AudioRolloff::PanPosition(local, spatialBlend_);
    }
    return m;
}

void AudioSource::Send(Voice& v, const Mix& mix) {
    const float gain = mix.gain * v.scale;
    // Tiny changes are not sent. The comparison is with the last value sent, so a slow fade still
    // gets through once its steps add up.
    if (std::fabs(gain - v.gain) > 1e-5f) {
        alSourcef(v.id, AL_GAIN, gain);
        v.gain = gain;
    }
    if (mix.gain > 0.0f && !(mix.pan == v.pan)) {  // a silent voice keeps its old pan
        alSource3f(v.id, AL_POSITION, mix.pan.x, mix.pan.y, mix.pan.z);
        v.pan = mix.pan;
    }
}

void AudioSource::Apply(const Listener& listener) {
    const Mix mix = Compute(listener);
    if (main_.id) Send(main_, mix);
    for (Voice& v : shots_) Send(v, mix);
}

bool AudioSource::Reap() {
    // Returning true keeps a paused source on the active list; its finished voices are released
    // after the pause ends.
    if (paused_) return true;
    if (main_.id && StateOf(main_.id) == AL_STOPPED) ReleaseVoice(main_);
    for (Voice& v : shots_)
        if (StateOf(v.id) == AL_STOPPED) ReleaseVoice(v);
    // ReleaseVoice resets a voice to id 0, which marks it for removal here.
    std::erase_if(shots_, [](const Voice& v) { return v.id == 0; });
    return voiceCount() > 0;
}

void AudioSource::DropVoices() {
    main_ = Voice{};
    shots_.clear();
    paused_ = false;
    // AudioSystem::Close clears its list right after this loop, so the index is reset directly;
    // Untrack would reorder the list while it is being walked.
    activeIndex_ = -1;
}
