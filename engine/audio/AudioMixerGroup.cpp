/*
 * Converts a group's linear volume to and from decibels and multiplies volumes up the parent
 * chain, which children keep alive by shared ownership.
 */
#include "engine/audio/AudioMixerGroup.h"

#include <cmath>

AudioMixerGroup::AudioMixerGroup(std::string name, std::shared_ptr<AudioMixerGroup> parent)
    : name_(std::move(name)), parent_(std::move(parent)) {}

std::shared_ptr<AudioMixerGroup> AudioMixerGroup::Create(std::string name, std::shared_ptr<AudioMixerGroup> parent) {
    return std::shared_ptr<AudioMixerGroup>(new AudioMixerGroup(std::move(name), std::move(parent)));
}

float AudioMixerGroup::volumeDb() const { return volume_ <= 1e-4f ? -80.0f : 20.0f * std::log10(volume_); }

// Undoes volumeDb above the floor: -20 dB gives 10^-1 = 0.1, while -80 dB gives exactly 0.
void AudioMixerGroup::setVolumeDb(float db) { volume_ = db <= -80.0f ? 0.0f : std::pow(10.0f, db / 20.0f); }

float AudioMixerGroup::effectiveGain() const {
    float g = 1.0f;
    for (const AudioMixerGroup* m = this; m; m = m->parent_.get()) {
        if (m->mute_) return 0.0f;
        g *= m->volume_;
    }
    return g;
}
