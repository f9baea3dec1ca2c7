#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioMixerGroup.h"

/// A set of named mixer groups under one "Master" group. `Main()` is the game's mixer with the
/// groups Master, Music, SFX and UI.
class AudioMixer {
public:
    /// A mixer holding only its "Master" group.
    AudioMixer();
    /// The game's mixer: Master with Music, SFX and UI under it.
    static AudioMixer& Main();

    const std::shared_ptr<AudioMixerGroup>& master() const { return groups_.front(); }
    /// Adds a group under `parent` (Master when null); returns the existing one if the name is taken.
    std::shared_ptr<AudioMixerGroup> AddGroup(const std::string& name, std::shared_ptr<AudioMixerGroup> parent = nullptr);
    /// The group with this name, or null.
    std::shared_ptr<AudioMixerGroup> Find(const std::string& name) const;
    const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

private:
    std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};
