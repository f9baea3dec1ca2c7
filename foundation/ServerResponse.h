#pragma once
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

/// A parsed reply of the game server: its "data" object and its "token".
struct ServerResponse {
    /// The reply's data object; an empty object when the reply has none, nullopt when its "data"
    /// is not an object.
    std::optional<nlohmann::ordered_json> data = nlohmann::ordered_json::object();
    /// The reply's token; nullopt when missing or not a string.
    std::optional<std::string> token;

    /// The data object, or an empty one when there is none.
    const nlohmann::ordered_json& Data() const;
};
