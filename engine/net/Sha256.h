#pragma once
#include <string>
#include <string_view>

/// SHA-256 through libcrypto.
class Sha256 {
public:
    /// The digest of `bytes` as 64 lowercase hexadecimal digits.
    static std::string Hex(std::string_view bytes);
};
