/*
 * Finds the analytics address and property id once per process and hands them to callers through
 * one shared slot. Current() fills the slot on first use: Read() collects the raw values,
 * ReadFrom() merges environment and file for each value, and IsAllowedUrl() then decides whether
 * the address stays. A refused address is cleared, so callers need only test for an empty url.
 * Set() and Forget() change the same slot, and a reference obtained from Current() sees the
 * change.
 */
#include "services/AnalyticsSettings.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/net/ServerKey.h"

namespace fs = std::filesystem;

namespace {

struct SettingsSlot {
    bool loaded = false;
    AnalyticsSettings settings;
};

// A function-local static is built on the first call, so the slot is usable even from another
// file's static initialisation.
SettingsSlot& Slot() {
    static SettingsSlot slot;
    return slot;
}

std::string Lower(std::string text) {
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // a plain char may hold.
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The host of "scheme://[user@]host[:port][/path]", lower case; brackets of an IPv6 host removed.
std::string HostOf(const std::string& url, size_t authorityStart) {
    const size_t end = url.find_first_of("/?#", authorityStart);
    std::string authority = url.substr(authorityStart, end == std::string::npos ? std::string::npos : end - authorityStart);
    // User information is cut before the port is looked for, since it may hold a ':' itself:
    // "me:pw@Host:81" becomes "Host:81", then "host".
    if (const size_t at = authority.rfind('@'); at != std::string::npos) authority.erase(0, at + 1);
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        // For "[::1]:81" the bracket closes at 4, so three characters from 1 give "::1". Without a
        // closing bracket the host is empty, which IsAllowedUrl refuses.
        return close == std::string::npos ? std::string() : Lower(authority.substr(1, close - 1));
    }
    return Lower(authority.substr(0, authority.find(':')));
}

// The members "url" and "id" of the config file (absent members stay empty).
AnalyticsSettings ReadFile(const fs::path& configHome) {
    AnalyticsSettings out;
    if (configHome.empty()) return out;
    const fs::path file = configHome / "rally" / "analytics.json";
    std::ifstream in(file, std::ios::binary);
    if (!in) return out;
    std::stringstream text;
    text << in.rdbuf();
    // The last argument turns exceptions off; malformed text gives a discarded value, tested next.
    nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
    if (j.is_discarded() || !j.is_object()) {
        Log::Warning("analytics settings file " + file.string() + " is not a JSON object; ignored");
        return out;
    }
    for (auto [key, member] : {std::pair{"url", &out.url}, std::pair{"id", &out.id}}) {
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (it->is_string()) *member = it->get<std::string>();
        else Log::Warning("analytics settings file " + file.string() + ": member \"" + key + "\" is not text; ignored");
    }
    return out;
}

}  // namespace

bool AnalyticsSettings::IsAllowedUrl(const std::string& url) {
    if (std::any_of(url.begin(), url.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; })) return false;
    const std::string lower = Lower(url);
    // The numbers 8 and 7 are the lengths of the two prefixes, where the authority begins.
    if (lower.rfind("https://", 0) == 0) return !HostOf(url, 8).empty();
    if (lower.rfind("http://", 0) != 0) return false;
    const std::string host = HostOf(url, 7);
    return host == "127.0.0.1" || host == "::1" || host == "localhost";
}

AnalyticsSettings AnalyticsSettings::Read() {
    return ReadFrom(std::getenv("RALLY_ANALYTICS_URL"), std::getenv("RALLY_ANALYTICS_ID"), ServerKey::ConfigHome());
}

AnalyticsSettings AnalyticsSettings::ReadFrom(const char* urlValue, const char* idValue, const fs::path& configHome) {
    // A variable that is set but empty counts as unset, so the file can still supply it.
    const bool urlSet = urlValue && *urlValue;
    const bool idSet = idValue && *idValue;
    // With both values given the file is not opened, so a broken one causes no warning.
    AnalyticsSettings out = urlSet && idSet ? AnalyticsSettings{} : ReadFile(configHome);
    if (urlSet) out.url = urlValue;
    if (idSet) out.id = idValue;
    while (!out.url.empty() && out.url.back() == '/') out.url.pop_back();
    return out;
}

const AnalyticsSettings& AnalyticsSettings::Current() {
    SettingsSlot& s = Slot();
    if (s.loaded) return s.settings;
    // Set before reading, so the outcome is kept and its warning is logged once, even when no
    // address is found.
    s.loaded = true;
    s.settings = Read();
    if (s.settings.url.empty()) {
        Log::Warning("no analytics endpoint (RALLY_ANALYTICS_URL or " +
                     (ServerKey::ConfigHome() / "rally" / "analytics.json").string() +
                     "); analytics hits are not sent");
    } else if (!IsAllowedUrl(s.settings.url)) {
        Log::Warning("analytics endpoint " + s.settings.url +
                     " refused: it must be https (http only to 127.0.0.1, ::1 or localhost); analytics hits are not sent");
        s.settings.url.clear();
    }
    return s.settings;
}

void AnalyticsSettings::Set(AnalyticsSettings settings) {
    SettingsSlot& s = Slot();
    s.loaded = true;
    s.settings = std::move(settings);
}

void AnalyticsSettings::Forget() { Slot() = SettingsSlot{}; }
