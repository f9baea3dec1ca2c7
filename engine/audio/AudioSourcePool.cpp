#include "engine/audio/AudioSourcePool.h"

#include <AL/al.h>
#include <AL/alext.h>

#include "engine/core/Log.h"

namespace {
// The state every source starts in: relative to the fixed listener, no OpenAL attenuation
// (AudioSystem computes the gain), not looping, nothing queued.
void ResetSource(ALuint s) {
    alSourceStop(s);
    alSourcei(s, AL_BUFFER, 0);
    alSourcei(s, AL_LOOPING, AL_FALSE);
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcef(s, AL_GAIN, 1.0f);
    alSourcef(s, AL_PITCH, 1.0f);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, 0.0f);
}
}  // namespace

AudioSourcePool::AudioSourcePool(int capacity) : capacity_(capacity) {}

AudioSourcePool::~AudioSourcePool() {
    for (ALuint s : all_) {
        alSourceStop(s);
        alSourcei(s, AL_BUFFER, 0);
    }
    if (!all_.empty()) alDeleteSources(static_cast<ALsizei>(all_.size()), all_.data());
}

unsigned int AudioSourcePool::Acquire() {
    if (!free_.empty()) {
        const ALuint s = free_.back();
        free_.pop_back();
        ++inUse_;
        return s;
    }
    if (static_cast<int>(all_.size()) >= capacity_) return 0;
    alGetError();
    ALuint s = 0;
    alGenSources(1, &s);
    if (alGetError() != AL_NO_ERROR || s == 0) {
        capacity_ = static_cast<int>(all_.size());  // the device ran out earlier than it said
        Log::Warning("audio: no more OpenAL sources (" + std::to_string(capacity_) + " in use)");
        return 0;
    }
    all_.push_back(s);
    ResetSource(s);
    ++inUse_;
    return s;
}

void AudioSourcePool::Release(unsigned int source) {
    if (source == 0) return;
    ResetSource(source);
    free_.push_back(source);
    --inUse_;
}
