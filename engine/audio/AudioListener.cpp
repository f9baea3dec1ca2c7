/*
 * Orders the enabled listeners by when they were enabled, so the last one hears and disabling it
 * hands hearing back to the one before.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

namespace {
float g_volume = 1.0f;
}

std::vector<AudioListener*>& AudioListener::enabledList() {
    static std::vector<AudioListener*> list;
    return list;
}

AudioListener::~AudioListener() { std::erase(enabledList(), this); }

AudioListener* AudioListener::current() {
    auto& list = enabledList();
    return list.empty() ? nullptr : list.back();
}

float AudioListener::volume() { return g_volume; }

void AudioListener::setVolume(float v) { g_volume = std::clamp(v, 0.0f, 1.0f); }

void AudioListener::OnEnable() {
    auto& list = enabledList();
    // Erasing first moves a listener that is already listed to the back, not in twice.
    std::erase(list, this);
    list.push_back(this);
}

void AudioListener::OnDisable() { std::erase(enabledList(), this); }
