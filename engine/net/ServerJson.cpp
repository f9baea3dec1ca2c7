#include "engine/net/ServerJson.h"

std::optional<nlohmann::ordered_json> ServerJson::Parse(std::string_view text, std::string* error) {
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
