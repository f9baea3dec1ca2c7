#pragma once
// Signing of game-server messages. A request's token is the SHA-256 (64 lowercase hex digits) of
// its `data` text immediately followed by the signing key. A reply's token is formed the same
// way over our encoder's text of the reply's `data` object (engine/net/ServerJson.h), so the
// client re-encodes the parsed object and compares.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

class ServerToken {
public:
    /// SHA-256 hex of `data` followed by `key`.
    static std::string Sign(std::string_view data, std::string_view key);
    /// Exactly 64 characters of 0-9 and a-f.
    static bool IsWellFormed(std::string_view token);
    /// Whether `token` signs `data` with `key`; well-formedness first, then a constant-time compare.
    static bool Verify(std::string_view data, std::string_view key, std::string_view token);
    /// Whether `token` signs the reply object `data` (re-encoded in the server dialect).
    static bool VerifyReply(const nlohmann::ordered_json& data, std::string_view key, std::string_view token);
};
