#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Appends the save format's primitives (little-endian, fixed width) to a byte buffer.
class SaveEncoder {
public:
    /// Appends one byte.
    void U8(uint8_t v) { bytes_.push_back(static_cast<char>(v)); }
    /// Appends an unsigned integer of `width` bytes (1, 2, 4 or 8), least significant first.
    void Unsigned(uint64_t v, size_t width);
    /// Appends a 32-bit length or count.
    void Count(size_t n);
    /// Appends a 32-bit IEEE float bit for bit.
    void F32(float v);
    /// Appends a 64-bit IEEE double bit for bit.
    void F64(double v);
    /// Appends a length-prefixed byte string (UTF-8 text).
    void Text(std::string_view s);

    const std::string& bytes() const { return bytes_; }
    std::string& bytes() { return bytes_; }
    void Clear() { bytes_.clear(); }

private:
    std::string bytes_;
};
