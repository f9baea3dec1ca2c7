#pragma once
#include <memory>
#include <string>

/// A named mixer group (Master, Music, SFX, UI...): sources routed to it are scaled by its
/// volume and by every parent group's; a muted group (or one under a muted parent) is silent.
class AudioMixerGroup {
public:
    /// A group under `parent` (none for a root group).
    static std::shared_ptr<AudioMixerGroup> Create(std::string name, std::shared_ptr<AudioMixerGroup> parent = nullptr);

    const std::string& name() const { return name_; }
    const std::shared_ptr<AudioMixerGroup>& parent() const { return parent_; }

    /// Linear gain of this group, 0..1 (values above 1 amplify).
    float volume() const { return volume_; }
    void setVolume(float v) { volume_ = v < 0.0f ? 0.0f : v; }
    /// Volume in decibels (-80 dB and below is silence), as mixer snapshots store it.
    float volumeDb() const;
    void setVolumeDb(float db);
    bool mute() const { return mute_; }
    void setMute(bool m) { mute_ = m; }

    /// Product of the volumes up to the root; 0 when this group or a parent is muted.
    float effectiveGain() const;

private:
    AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent);

    std::string name_;
    std::shared_ptr<AudioMixerGroup> parent_;
    float volume_ = 1.0f;
    bool mute_ = false;
};
