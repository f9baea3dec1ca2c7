/*
 * Builds a flat list of uniquely named groups with the root first; the tree itself lives in the
 * groups' parent pointers.
 */
#include "engine/audio/AudioMixer.h"

AudioMixer::AudioMixer() { groups_.push_back(AudioMixerGroup::Create("Master")); }

AudioMixer& AudioMixer::Main() {
    static AudioMixer mixer = [] {
        AudioMixer m;
        m.AddGroup("Music");
        m.AddGroup("SFX");
        m.AddGroup("UI");
        return m;
    }();
    return mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(const std::string& name, std::shared_ptr<AudioMixerGroup> parent) {
    // A taken name wins over the arguments: asking for "SFX" under another parent returns the
    // existing group where it already sits.
    if (auto existing = Find(name)) return existing;
    groups_.push_back(AudioMixerGroup::Create(name, parent ? std::move(parent) : master()));
    return groups_.back();
}

std::shared_ptr<AudioMixerGroup> AudioMixer::Find(const std::string& name) const {
    for (const auto& g : groups_)
        if (g->name() == name) return g;
    return nullptr;
}
