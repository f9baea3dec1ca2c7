/*
 * Reads little-endian primitives from a byte span, with every read passing through Unsigned, which
 * checks the bounds and moves pos_ forward. Text alone also advances pos_ itself, after Count has
 * vouched for the length.
 */
#include "engine/save/SaveDecoder.h"

#include <bit>

// Returns false so that callers can fail and return in one statement.
bool SaveDecoder::Fail(std::string reason) {
    if (!failed_) {
        failed_ = true;
        error_ = std::move(reason);
    }
    return false;
}

bool SaveDecoder::U8(uint8_t& v) {
    uint64_t x = 0;
    if (!Unsigned(x, 1)) return false;
    v = static_cast<uint8_t>(x);
    return true;
}

bool SaveDecoder::Unsigned(uint64_t& v, size_t width) {
    if (failed_) return false;
    if (remaining() < width) return Fail("truncated at byte " + std::to_string(pos_));
    uint64_t x = 0;
    // The bytes 2C 01 give 0x2C + (0x01 << 8) = 300. The inner cast to uint8_t stops a signed char
    // of 0x80 or more from filling the upper bits.
    for (size_t i = 0; i < width; ++i)
        x |= static_cast<uint64_t>(static_cast<uint8_t>(bytes_[pos_ + i])) << (8 * i);
    pos_ += width;
    v = x;
    return true;
}

bool SaveDecoder::Count(size_t& n, size_t minElementSize) {
    uint64_t x = 0;
    if (!Unsigned(x, 4)) return false;
    // Elements of zero size (empty records) cannot be checked against the bytes left; cap them.
    const uint64_t limit = minElementSize > 0 ? remaining() / minElementSize : (1u << 20);
    if (x > limit) return Fail("length " + std::to_string(x) + " runs past the end of the file");
    n = static_cast<size_t>(x);
    return true;
}

bool SaveDecoder::F32(float& v) {
    uint64_t x = 0;
    if (!Unsigned(x, 4)) return false;
    v = std::bit_cast<float>(static_cast<uint32_t>(x));
    return true;
}

bool SaveDecoder::F64(double& v) {
    uint64_t x = 0;
    if (!Unsigned(x, 8)) return false;
    v = std::bit_cast<double>(x);
    return true;
}

bool SaveDecoder::Text(std::string& s) {
    size_t n = 0;
    if (!Count(n, 1)) return false;
    s.assign(bytes_.substr(pos_, n));
    pos_ += n;
    return true;
}
