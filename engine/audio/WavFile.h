#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/// A whole PCM WAV file in memory: 16-bit interleaved samples. Reads 8/16/24/32-bit integer and
/// 32-bit float PCM (converted to 16-bit); writes 16-bit PCM.
class WavFile {
public:
    int channels = 1;
    int frequency = 44100;
    /// Interleaved samples, channels per frame.
    std::vector<int16_t> samples;

    /// Frames (samples per channel).
    int64_t frameCount() const { return channels > 0 ? static_cast<int64_t>(samples.size()) / channels : 0; }
    /// Length in seconds.
    double length() const { return frequency > 0 ? static_cast<double>(frameCount()) / frequency : 0.0; }

    /// Reads a WAV file; nullopt with a reason in `error` when it is missing or malformed.
    static std::optional<WavFile> Read(const std::string& path, std::string* error = nullptr);
    /// Parses WAV bytes already in memory.
    static std::optional<WavFile> Parse(const std::vector<uint8_t>& bytes, std::string* error = nullptr);
    /// Writes 16-bit PCM; false with a reason in `error` when the file cannot be written.
    bool Write(const std::string& path, std::string* error = nullptr) const;

    /// Converts float samples in [-1, 1] (clamped) to 16-bit.
    static std::vector<int16_t> FromFloat(const float* data, size_t count);
};
