/*
 * Converts float frames to 16-bit samples, adds them at the end of the file and then rewrites the
 * 44-byte header at its start. Open, Append and Close share file_, frames_ and error_. The first
 * failure fills error_, and from then on neither samples nor header are written until Open clears
 * it.
 */
#include "engine/audio/WavWriter.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <vector>

namespace {
// Stores the low byte first whatever the host's byte order: 0x01020304 becomes 04 03 02 01.
void PutU32(uint8_t* p, uint32_t v) {
    for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}
void PutU16(uint8_t* p, uint16_t v) {
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}
}  // namespace

WavWriter::~WavWriter() { Close(); }

bool WavWriter::Open(const std::string& path, int channels, int frequency) {
    // Must come before the fields change: the old file's last header is built from its own
    // channels_, frequency_ and frames_.
    Close();
    path_ = path;
    error_.clear();
    channels_ = channels;
    frequency_ = frequency;
    frames_ = 0;
    file_ = std::fopen(path.c_str(), "wb");
    if (!file_) {
        Fail();
        return false;
    }
    WriteHeader();
    // WriteHeader reports only through error_, which was cleared above.
    if (!error_.empty()) {
        std::fclose(file_);
        file_ = nullptr;
        return false;
    }
    return true;
}

void WavWriter::Fail() {
    if (error_.empty()) error_ = std::strerror(errno);
}

void WavWriter::Append(const float* interleaved, int64_t frames) {
    if (!file_ || !error_.empty() || frames <= 0) return;
    const size_t count = static_cast<size_t>(frames) * static_cast<size_t>(channels_);
    std::vector<uint8_t> bytes(count * 2);
    for (size_t i = 0; i < count; ++i) {
        // NaN and infinities become silence, and clamping before scaling keeps the result within
        // ±32767: 0.5 gives 16383.5, rounded to 16384.
        const float f = std::isfinite(interleaved[i]) ? std::clamp(interleaved[i], -1.0f, 1.0f) : 0.0f;
        PutU16(&bytes[i * 2], static_cast<uint16_t>(static_cast<int16_t>(std::lround(f * 32767.0f))));
    }
    // WriteHeader leaves the position just behind the header, so without this seek new samples
    // would overwrite the first ones.
    if (std::fseek(file_, 0, SEEK_END) != 0 || std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        Fail();
        return;
    }
    frames_ += frames;
    WriteHeader();
}

bool WavWriter::Close() {
    if (file_) {
        // The header is only rewritten while it can tell the truth about the samples on disk.
        if (error_.empty()) WriteHeader();
        if (std::fclose(file_) != 0) Fail();
        file_ = nullptr;
    }
    return error_.empty();
}

void WavWriter::WriteHeader() {
    const uint32_t dataBytes = static_cast<uint32_t>(frames_ * channels_ * 2);
    uint8_t h[44];
    std::copy_n("RIFF", 4, h);
    // The size excludes the first 8 header bytes: 100 stereo frames make 400 data bytes and 436
    // here.
    PutU32(h + 4, 36 + dataBytes);
    std::copy_n("WAVEfmt ", 8, h + 8);
    PutU32(h + 16, 16);
    PutU16(h + 20, 1);
    PutU16(h + 22, static_cast<uint16_t>(channels_));
    PutU32(h + 24, static_cast<uint32_t>(frequency_));
    PutU32(h + 28, static_cast<uint32_t>(frequency_ * channels_ * 2));
    PutU16(h + 32, static_cast<uint16_t>(channels_ * 2));
    PutU16(h + 34, 16);
    std::copy_n("data", 4, h + 36);
    PutU32(h + 40, dataBytes);
    if (std::fseek(file_, 0, SEEK_SET) != 0 || std::fwrite(h, 1, sizeof h, file_) != sizeof h || std::fflush(file_) != 0)
        Fail();
}

