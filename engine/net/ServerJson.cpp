#include "engine/net/ServerJson.h"

#include <algorithm>

namespace {
// The deepest nesting of arrays and objects in the text, counted outside strings; stops counting
// once past `limit`. The parser recurses per level, so this runs first on untrusted text.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) escaped = false;
            else if (c == '\\') escaped = true;
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) break;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}
}  // namespace

std::optional<nlohmann::ordered_json> ServerJson::Parse(std::string_view text, std::string* error) {
    if (NestingDepth(text, kMaxDepth) > kMaxDepth) {
        if (error) *error = "reply nested deeper than " + std::to_string(kMaxDepth) + " levels";
        return std::nullopt;
    }
    try {
        return nlohmann::ordered_json::parse(text.begin(), text.end());
    } catch (const nlohmann::json::exception& e) {
        if (error) *error = e.what();
        return std::nullopt;
    }
}
