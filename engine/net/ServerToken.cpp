/*
 * Signs text by hashing it with the key appended, and verifies a token by signing again and
 * comparing. VerifyReply() first turns the parsed object back into text, so its result depends on
 * ServerJson reproducing the signed member order and number forms.
 */
#include "engine/net/ServerToken.h"

#include <openssl/crypto.h>

#include <string>

#include "engine/net/ServerJson.h"
#include "engine/net/Sha256.h"

std::string ServerToken::Sign(std::string_view data, std::string_view key) {
    std::string text;
    text.reserve(data.size() + key.size());
    text.append(data);
    text.append(key);
    return Sha256::Hex(text);
}

bool ServerToken::IsWellFormed(std::string_view token) {
    if (token.size() != 64) return false;
    for (char c : token)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

bool ServerToken::Verify(std::string_view data, std::string_view key, std::string_view token) {
    if (!IsWellFormed(token)) return false;
    const std::string expected = Sign(data, key);
    // The fixed length of 64 relies on the IsWellFormed() check above.
    return CRYPTO_memcmp(expected.data(), token.data(), 64) == 0;
}

bool ServerToken::VerifyReply(const nlohmann::ordered_json& data, std::string_view key, std::string_view token) {
    if (!data.is_object()) return false;
    return Verify(ServerJson::EncodeJson(data), key, token);
}
