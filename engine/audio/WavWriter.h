#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

/// Streams 16-bit PCM to a WAV file as it is produced (the `--audio-out` recording). The header's
/// sizes are rewritten after every append, so the file is valid even if the program dies.
class WavWriter {
public:
    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    /// Creates (truncates) the file; false when it cannot be opened.
    bool Open(const std::string& path, int channels, int frequency);
    /// Appends interleaved float frames in [-1, 1] (clamped).
    void Append(const float* interleaved, int64_t frames);
    /// Final header update and close; safe to call twice.
    void Close();
    bool isOpen() const { return file_ != nullptr; }
    int64_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    void WriteHeader();

    std::FILE* file_ = nullptr;
    std::string path_;
    int channels_ = 2;
    int frequency_ = 44100;
    int64_t frames_ = 0;
};
