/*
 * Finds the signing key and keeps it in one process-wide slot. The first Current() fills the slot
 * through Read(), which passes the environment value and config directory to ReadFrom(); later
 * calls return the stored result. Set() fills the same slot, so calling it first skips the lookup.
 */
#include "engine/net/ServerKey.h"

#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace fs = std::filesystem;

fs::path ServerKey::ConfigHome() {
    // A variable set to empty text counts as unset. With neither variable usable the path is
    // empty, which ReadFrom() takes as "no file to try".
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) return fs::path(xdg);
    if (const char* home = std::getenv("HOME"); home && *home) return fs::path(home) / ".config";
    return {};
}

namespace {

struct KeySlot {
    // Kept apart from `key` because "no key" is also a result to remember; otherwise a keyless
    // process would look again and warn on each Current().
    bool loaded = false;
    std::optional<std::string> key;
};

KeySlot& Slot() {
    static KeySlot slot;
    return slot;
}

}  // namespace

const std::optional<std::string>& ServerKey::Current() {
    KeySlot& s = Slot();
    if (!s.loaded) {
        s.loaded = true;
        s.key = Read();
        if (!s.key)
            Log::Warning("no game-server signing key (RALLY_SERVER_KEY or " +
                         (ConfigHome() / "rally" / "server.json").string() + "); signed requests are not sent");
    }
    return s.key;
}

void ServerKey::Set(std::optional<std::string> key) {
    KeySlot& s = Slot();
    s.loaded = true;
    s.key = std::move(key);
}

std::optional<std::string> ServerKey::Read() { return ReadFrom(std::getenv("RALLY_SERVER_KEY"), ConfigHome()); }

std::optional<std::string> ServerKey::ReadFrom(const char* environmentValue, const fs::path& configHome) {
    if (environmentValue && *environmentValue) return std::string(environmentValue);
    if (configHome.empty()) return std::nullopt;
    const fs::path file = configHome / "rally" / "server.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // Messages name the file, never its content.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    // With exceptions turned off, bad JSON comes back as a discarded value.
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("server key file " + file.string() + " is not a JSON object; ignored");
        return std::nullopt;
    }
    auto it = j.find("key");
    if (it == j.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
        Log::Warning("server key file " + file.string() + " has no text member \"key\"; ignored");
        return std::nullopt;
    }
    struct stat st {};
    // Any group or other permission bit warns, but the key is still used: 0640 & 077 is 040, while
    // 0600 gives 0.
    if (::stat(file.c_str(), &st) == 0 && (st.st_mode & 077) != 0)
        Log::Warning("server key file " + file.string() + " is readable by other users; restrict it to its owner");
    return it->get<std::string>();
}
