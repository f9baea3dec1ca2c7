/*
 * Keeps decoded 16-bit samples in memory and uploads them to OpenAL the first time a buffer is
 * asked for. The factories check their input and then call the private constructor, which enters
 * the clip in a shared list of live clips. A buffer is remembered together with the generation of
 * the device it was made on, so a change of device leads to a fresh upload from the samples kept
 * here. The buffers have to be released while their device is still open.
 */
#include "engine/audio/AudioClip.h"

#include <AL/al.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace {
// Every live clip, so their buffers can be deleted before the device closes. Never destroyed:
// clips held by other statics (caches of loaded clips) unregister themselves at exit after it.
std::vector<AudioClip*>& LiveClips() {
    static auto* clips = new std::vector<AudioClip*>;
    return *clips;
}
}  // namespace

// samples_ is declared before data_ in the class, so the frame count is taken while the vector is
// still full; the move into data_ comes after it.
AudioClip::AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples)
    : name_(std::move(name)),
      channels_(channels),
      frequency_(frequency),
      samples_(channels > 0 ? static_cast<int>(samples.size() / static_cast<size_t>(channels)) : 0),
      data_(std::move(samples)) {
    // Drops an incomplete last frame: 7 stereo values give 3 frames, so 6 values are kept.
    data_.resize(static_cast<size_t>(samples_) * static_cast<size_t>(std::max(channels_, 0)));
    LiveClips().push_back(this);
}

AudioClip::~AudioClip() {
    ReleaseBuffer();
    std::erase(LiveClips(), this);
}

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency, std::vector<int16_t> samples) {
    if (channels < 1 || channels > 2 || frequency <= 0) {
        Log::Error("AudioClip " + name + ": needs 1 or 2 channels and a positive frequency");
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    return std::shared_ptr<AudioClip>(new AudioClip(std::move(name), channels, frequency, std::move(samples)));
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFloat(std::string name, int channels, int frequency, const std::vector<float>& samples) {
    return Create(std::move(name), channels, frequency, WavFile::FromFloat(samples.data(), samples.size()));
}

std::shared_ptr<AudioClip> AudioClip::Load(const std::string& path) {
    std::string error;
    auto wav = WavFile::Read(path, &error);
    if (!wav) {
        Log::Error("AudioClip: " + error);
        return nullptr;
    }
    if (wav->channels > 2) {
        Log::Error("AudioClip: " + path + " has " + std::to_string(wav->channels) + " channels; only mono and stereo play");
        return nullptr;
    }
    return Create(std::filesystem::path(path).stem().string(), wav->channels, wav->frequency, std::move(wav->samples));
}

// Returns 0 without a device or when OpenAL fails. A failure is not remembered, so the next call
// tries again.
unsigned int AudioClip::buffer() {
    AudioDevice& device = AudioSystem::Get().device();
    if (!device.hasContext()) return 0;
    if (buffer_ != 0 && bufferGeneration_ == device.generation()) return buffer_;
    buffer_ = 0;  // a buffer of an earlier device died with it
    // Clears any error left by earlier calls, so that the check below reports on alGenBuffers
    // alone.
    alGetError();
    ALuint b = 0;
    alGenBuffers(1, &b);
    if (alGetError() != AL_NO_ERROR) return 0;
    const ALenum format = channels_ == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // An empty clip still gets a (one-sample, silent) buffer so it plays and ends at once.
    static const int16_t silence[2] = {0, 0};
    const void* pcm = data_.empty() ? silence : data_.data();
    const ALsizei bytes = data_.empty() ? static_cast<ALsizei>(2 * channels_) : static_cast<ALsizei>(data_.size() * 2);
    alBufferData(b, format, pcm, bytes, frequency_);
    if (alGetError() != AL_NO_ERROR) {
        alDeleteBuffers(1, &b);
        Log::Error("AudioClip " + name_ + ": OpenAL refused the sample data");
        return 0;
    }
    buffer_ = b;
    bufferGeneration_ = device.generation();
    return buffer_;
}

void AudioClip::ReleaseBuffer() {
    if (buffer_ == 0) return;
    // A buffer number means something only on the device that issued it; on a later device the
    // same number could belong to another clip. In that case the number is just forgotten.
    if (AudioSystem::initialized() && AudioSystem::Get().device().generation() == bufferGeneration_) {
        alDeleteBuffers(1, &buffer_);
    }
    buffer_ = 0;
}

// The clips stay usable, since buffer() uploads again on demand. ReleaseBuffer does not alter the
// list being walked.
void AudioClip::ReleaseAllBuffers() {
    for (AudioClip* c : LiveClips()) c->ReleaseBuffer();
}
