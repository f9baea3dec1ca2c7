/*
 * Reads WAV files into interleaved 16-bit samples and writes such samples back as plain PCM. Read
 * loads the whole file and leaves the decoding to Parse, which first walks the chunks to find the
 * format and the data, then checks them, and only then converts. Write builds the complete file in
 * memory before opening the target, so bad parameters leave an existing file untouched. Failures
 * come back as an empty result or false, with the reason in the optional error string.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <iterator>

namespace {
// The top byte is cast because shifting a value of 128 or more left by 24 would not fit a signed
// int.
uint32_t ReadU32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void PutU16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

// Returns false so that Write can report and leave in one statement; a null error is allowed.
bool Fail(std::string* error, const std::string& why) {
    if (error) *error = why;
    return false;
}

constexpr uint16_t kFormatPcm = 1;
constexpr uint16_t kFormatFloat = 3;
constexpr uint16_t kFormatExtensible = 0xFFFE;
}  // namespace

std::optional<WavFile> WavFile::Read(const std::string& path, std::string* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Fail(error, "cannot open " + path);
        return std::nullopt;
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Collected locally so the path can be put in front, even when the caller passed no error
    // string.
    std::string why;
    auto wav = Parse(bytes, &why);
    if (!wav) Fail(error, path + ": " + why);
    return wav;
}

std::optional<WavFile> WavFile::Parse(const std::vector<uint8_t>& bytes, std::string* error) {
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
        Fail(error, "not a RIFF/WAVE file");
        return std::nullopt;
    }
    uint16_t format = 0, channels = 0, bits = 0;
    uint32_t rate = 0;
    const uint8_t* data = nullptr;
    size_t dataSize = 0;
    size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const uint8_t* chunk = bytes.data() + pos;
        const size_t size = ReadU32(chunk + 4);
        // Cannot wrap below zero, as the loop condition guarantees the 8 header bytes.
        const size_t avail = bytes.size() - pos - 8;
        const size_t body = std::min(size, avail);  // a truncated last chunk keeps what is there
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (body < 16) {
                Fail(error, "fmt chunk too short");
                return std::nullopt;
            }
            format = ReadU16(chunk + 8);
            channels = ReadU16(chunk + 10);
            rate = ReadU32(chunk + 12);
            bits = ReadU16(chunk + 22);
            // An extensible header keeps the real format code in the first two bytes of its
            // sub-format, at body offset 24, so the body must have at least 26 bytes.
            if (format == kFormatExtensible && body >= 26) format = ReadU16(chunk + 32);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            // Only remembered here, so a data chunk may come before the fmt chunk.
            data = chunk + 8;
            dataSize = body;
        }
        // Chunks are padded to an even length: a size of 5 advances by 8 + 5 + 1 = 14.
        pos += 8 + size + (size & 1);
    }
    if (channels == 0 || rate == 0) {
        Fail(error, "missing or empty fmt chunk");
        return std::nullopt;
    }
    if (!data) {
        Fail(error, "missing data chunk");
        return std::nullopt;
    }
    const bool intPcm = format == kFormatPcm && (bits == 8 || bits == 16 || bits == 24 || bits == 32);
    const bool floatPcm = format == kFormatFloat && bits == 32;
    if (!intPcm && !floatPcm) {
        Fail(error, "unsupported sample format " + std::to_string(format) + "/" + std::to_string(bits) + " bits");
        return std::nullopt;
    }
    // The rate limit also keeps the cast to int below in range.
    if (channels > 8 || rate > 384000) {
        Fail(error, "implausible channel count or rate");
        return std::nullopt;
    }
    WavFile wav;
    wav.channels = channels;
    wav.frequency = static_cast<int>(rate);
    const size_t bytesPer = bits / 8;
    // A partial last frame is dropped: 10 bytes of 16-bit stereo give 2 frames, so 4 samples. The
    // checks above rule out a zero divisor.
    const size_t frames = dataSize / (bytesPer * channels);
    wav.samples.resize(frames * channels);
    for (size_t i = 0; i < wav.samples.size(); ++i) {
        const uint8_t* p = data + i * bytesPer;
        int16_t v = 0;
        if (floatPcm) {
            float f;
            // Copied because p may not be aligned for a float.
            std::memcpy(&f, p, 4);
            if (!std::isfinite(f)) f = 0.0f;
            // Scaling by 32767 keeps both ends in range: 1 gives 32767, -1 gives -32767 and 0.5
            // rounds to 16384.
            v = static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        } else if (bits == 8) {
            // 8-bit WAV samples are unsigned with silence at 128, so 0 becomes -32768, 128 becomes
            // 0 and 255 becomes 32512.
            v = static_cast<int16_t>((static_cast<int>(p[0]) - 128) << 8);
        } else {
            // Take the top 16 bits of a little-endian signed sample.
            v = static_cast<int16_t>(ReadU16(p + bytesPer - 2));
        }
        wav.samples[i] = v;
    }
    return wav;
}

bool WavFile::Write(const std::string& path, std::string* error) const {
    if (channels <= 0 || frequency <= 0) return Fail(error, "bad channel count or frequency");
    std::vector<uint8_t> out;
    const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the fmt chunk and 8 for
    // the data header make 36, so 100 samples give 236.
    PutU32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    PutU32(out, 16);
    PutU16(out, kFormatPcm);
    PutU16(out, static_cast<uint16_t>(channels));
    PutU32(out, static_cast<uint32_t>(frequency));
    // Bytes per second, then bytes per frame: 48000 Hz stereo gives 192000 and 4.
    PutU32(out, static_cast<uint32_t>(frequency * channels * 2));
    PutU16(out, static_cast<uint16_t>(channels * 2));
    PutU16(out, 16);
    PutTag(out, "data");
    PutU32(out, dataBytes);
    for (int16_t s : samples) PutU16(out, static_cast<uint16_t>(s));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) return Fail(error, "cannot write " + path);
    file.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    if (!file) return Fail(error, "write failed: " + path);
    return true;
}

// Uses the same scaling as the float branch of Parse, with non-finite input turned into silence.
// The count is in single floats, so interleaved audio needs frames times channels.
std::vector<int16_t> WavFile::FromFloat(const float* data, size_t count) {
    std::vector<int16_t> out(count);
    for (size_t i = 0; i < count; ++i) {
        const float f = std::isfinite(data[i]) ? std::clamp(data[i], -1.0f, 1.0f) : 0.0f;
        out[i] = static_cast<int16_t>(std::lround(f * 32767.0f));
    }
    return out;
}
