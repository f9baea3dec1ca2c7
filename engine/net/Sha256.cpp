/*
 * Hashes the bytes in one libcrypto call and spells the digest as text, throwing on failure.
 */
#include "engine/net/Sha256.h"

#include <openssl/evp.h>

#include <stdexcept>

std::string Sha256::Hex(std::string_view bytes) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1 || size != 32)
        throw std::runtime_error("SHA-256 failed in libcrypto");
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out(64, '0');
    for (unsigned int i = 0; i < size; ++i) {
        // High half first: byte 0xAF at i = 0 becomes "af" in out[0] and out[1].
        out[2 * i] = kHex[digest[i] >> 4];
        out[2 * i + 1] = kHex[digest[i] & 0xF];
    }
    return out;
}
