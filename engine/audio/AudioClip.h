#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

/// A sound: 16-bit PCM kept in memory and in an OpenAL buffer on the open device (uploaded on
/// first play, again after the device changes). Shared by the sources that play it.
class AudioClip {
public:
    /// A clip from interleaved 16-bit samples (channels 1 or 2, frequency in Hz).
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    /// A clip from interleaved float samples in [-1, 1].
    static std::shared_ptr<AudioClip> CreateFromFloat(std::string name, int channels, int frequency, const std::vector<float>& samples);
    /// Loads a WAV file; null (and a logged error) when it is missing or unreadable. The name is
    /// the file stem.
    static std::shared_ptr<AudioClip> Load(const std::string& path);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    const std::string& name() const { return name_; }
    /// Length in seconds.
    float length() const { return frequency_ > 0 ? static_cast<float>(samples_) / static_cast<float>(frequency_) : 0.0f; }
    /// Frames (samples per channel).
    int samples() const { return samples_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    const std::vector<int16_t>& data() const { return data_; }

    /// The AL buffer on the current device, uploading it if needed; 0 without a device.
    unsigned int buffer();
    /// Deletes the AL buffers of every clip (the device is about to close).
    static void ReleaseAllBuffers();

private:
    AudioClip(std::string name, int channels, int frequency, std::vector<int16_t> samples);
    void ReleaseBuffer();

    std::string name_;
    int channels_;
    int frequency_;
    int samples_;
    std::vector<int16_t> data_;
    unsigned int buffer_ = 0;
    uint32_t bufferGeneration_ = 0;  // device generation the buffer belongs to
};
