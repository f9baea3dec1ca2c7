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

    /// Creates (truncates) the file and writes the header; false when either fails (error() says why).
    bool Open(const std::string& path, int channels, int frequency);
    /// Appends interleaved float frames in [-1, 1] (clamped); after a failed write nothing more is written.
    void Append(const float* interleaved, int64_t frames);
    /// Final header update and close; false when this or any earlier write failed. Safe to call twice.
    bool Close();
    bool isOpen() const { return file_ != nullptr; }
    /// The reason of the first failed open, write, flush or close; empty while all succeeded.
    const std::string& error() const { return error_; }
    int64_t framesWritten() const { return frames_; }
    const std::string& path() const { return path_; }

private:
    void WriteHeader();
    void Fail();

    std::FILE* file_ = nullptr;
    std::string path_;
    std::string error_;
    int channels_ = 2;
    int frequency_ = 44100;
    int64_t frames_ = 0;
};
