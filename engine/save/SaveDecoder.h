#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

/// Reads the save format's primitives from a byte span with bounds checks. The first failure
/// is kept (with its reason); every read after it fails too.
class SaveDecoder {
public:
    explicit SaveDecoder(std::string_view bytes) : bytes_(bytes) {}

    /// Reads one byte.
    bool U8(uint8_t& v);
    /// Reads an unsigned integer of `width` bytes (1, 2, 4 or 8).
    bool Unsigned(uint64_t& v, size_t width);
    /// Reads a 32-bit count and checks that `count * minElementSize` bytes can still follow.
    bool Count(size_t& n, size_t minElementSize);
    /// Reads a 32-bit float.
    bool F32(float& v);
    /// Reads a 64-bit double.
    bool F64(double& v);
    /// Reads a length-prefixed byte string.
    bool Text(std::string& s);

    /// Marks the data bad with a reason (the first reason wins); returns false.
    bool Fail(std::string reason);
    bool failed() const { return failed_; }
    const std::string& error() const { return error_; }
    size_t remaining() const { return bytes_.size() - pos_; }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
    bool failed_ = false;
    std::string error_;
};
