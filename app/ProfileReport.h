#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>

class UserBase;

/// What `rally --profile` prints: the data directory and every key of the player profile, in
/// the key table's order, present or not, with how it loaded and its value.
class ProfileReport {
public:
    /// {"dataDirectory": ..., "keys": [{"key", "state", "value"}, ...]}
    static nlohmann::ordered_json Build(const UserBase& user, const std::filesystem::path& dataDirectory);
};
