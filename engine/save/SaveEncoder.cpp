/*
 * Builds the byte buffer, with numbers going through Unsigned, low byte first.
 */
#include "engine/save/SaveEncoder.h"

#include <bit>
#include <limits>
#include <stdexcept>

void SaveEncoder::Unsigned(uint64_t v, size_t width) {
    for (size_t i = 0; i < width; ++i) {
        bytes_.push_back(static_cast<char>(v & 0xffu));
        v >>= 8;
    }
}

void SaveEncoder::Count(size_t n) {
    // The prefix has 32 bits; a larger size would be cut to its low bits and misstate the data
    // that follows.
    if (n > std::numeric_limits<uint32_t>::max()) throw std::length_error("save value too long");
    Unsigned(n, 4);
}

void SaveEncoder::F32(float v) { Unsigned(std::bit_cast<uint32_t>(v), 4); }

void SaveEncoder::F64(double v) { Unsigned(std::bit_cast<uint64_t>(v), 8); }

void SaveEncoder::Text(std::string_view s) {
    Count(s.size());
    bytes_.append(s.data(), s.size());
}
