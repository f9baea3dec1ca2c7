#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioRolloff.h"
#include "engine/core/AnimationCurve.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Vector3.h"

/// Plays clips from its object's position. Holds OpenAL sources (from the pool) only while
/// something plays, so sources made and destroyed every frame stay cheap. Gain, distance fade,
/// spatial blend and mixer-group gain are applied once per frame by AudioSystem (and at once on
/// Play). Disabling or deactivating the source stops it.
class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    /// Changing the clip stops what the source is playing.
    void setClip(std::shared_ptr<AudioClip> c);
    /// 0..1.
    float volume() const { return volume_; }
    void setVolume(float v);
    /// Playback speed and pitch factor (2 = an octave up, twice as fast), 0..10.
    float pitch() const { return pitch_; }
    void setPitch(float p);
    bool loop() const { return loop_; }
    /// Takes effect at once, also on a playing source.
    void setLoop(bool l);
    bool mute() const { return mute_; }
    void setMute(bool m) { mute_ = m; }
    /// 0 plays flat (no panning, no distance fade), 1 fully positional.
    float spatialBlend() const { return spatialBlend_; }
    void setSpatialBlend(float b);
    AudioRolloffMode rolloffMode() const { return rolloffMode_; }
    void setRolloffMode(AudioRolloffMode m) { rolloffMode_ = m; }
    /// Designer rolloff over distance / maxDistance (used with AudioRolloffMode::Custom).
    const AnimationCurve& customRolloffCurve() const { return customCurve_; }
    void setCustomRolloffCurve(AnimationCurve c) { customCurve_ = std::move(c); }
    /// Metres within which the source is at full volume.
    float minDistance() const { return minDistance_; }
    void setMinDistance(float d);
    /// Metres beyond which it fades no more (logarithmic) or is silent (linear).
    float maxDistance() const { return maxDistance_; }
    void setMaxDistance(float d);
    const std::shared_ptr<AudioMixerGroup>& outputAudioMixerGroup() const { return group_; }
    void setOutputAudioMixerGroup(std::shared_ptr<AudioMixerGroup> g) { group_ = std::move(g); }
    /// Play the clip when the source is enabled (default true).
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool p) { playOnAwake_ = p; }

    /// Plays the clip from the start (or from the time set while stopped); restarts it when
    /// already playing. Refused on a disabled source.
    void Play();
    /// Plays another copy of `clip` on top of whatever plays, at volume x volumeScale, with this
    /// source's pitch and position; it ends on its own (Stop ends it too).
    void PlayOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    /// Stops the clip and every one-shot; time returns to 0.
    void Stop();
    /// Pauses everything playing; UnPause (or Play) continues.
    void Pause();
    void UnPause();
    /// True while the clip or a one-shot is audible (false while paused).
    bool isPlaying() const;
    /// Playback position in the clip, seconds (wraps when looping).
    float time() const;
    /// Seeks; before Play it sets where Play starts.
    void setTime(float seconds);
    /// Playback position in frames.
    int timeSamples() const;

    /// OpenAL sources held now (the clip's plus one per live one-shot).
    int voiceCount() const;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    struct Voice {
        unsigned int id = 0;
        std::shared_ptr<AudioClip> clip;
        float scale = 1.0f;  // one-shot volume scale
        float gain = -1.0f;  // last gain sent to OpenAL
        Vector3 pan{0, 0, 0};
    };
    struct Listener {
        Vector3 position;
        Quaternion inverseRotation;
        float volume;
    };

    struct Mix {
        float gain;
        Vector3 pan;
    };

    bool StartVoice(Voice& v, const std::shared_ptr<AudioClip>& clip, bool looping, float offset);
    void ReleaseVoice(Voice& v);
    void ReleaseAll();
    /// Gain and pan of this source for the listener (before a one-shot's scale).
    Mix Compute(const Listener& listener) const;
    /// Sends what changed of the mix to one voice.
    static void Send(Voice& v, const Mix& mix);
    /// Sends gain and pan of every voice for this listener.
    void Apply(const Listener& listener);
    /// Releases voices that finished; false when none is left.
    bool Reap();
    /// The device went away: forget the voices without touching OpenAL.
    void DropVoices();
    static Listener CurrentListener();

    std::shared_ptr<AudioClip> clip_;
    std::shared_ptr<AudioMixerGroup> group_;
    AnimationCurve customCurve_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float spatialBlend_ = 0.0f;
    float minDistance_ = 1.0f;
    float maxDistance_ = 500.0f;
    float startTime_ = 0.0f;  // where Play starts
    AudioRolloffMode rolloffMode_ = AudioRolloffMode::Logarithmic;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;
    bool paused_ = false;
    Voice main_;
    std::vector<Voice> shots_;
    int activeIndex_ = -1;  // slot in AudioSystem's list of sources with voices
};
