#pragma once
// The analytics endpoint and property id are deployment settings, never part of the repository.
// They are read from the environment variables RALLY_ANALYTICS_URL and RALLY_ANALYTICS_ID, else
// from the members "url" and "id" of "$XDG_CONFIG_HOME/rally/analytics.json" (default
// "~/.config/rally/analytics.json"). The endpoint must be https; plain http is allowed only to a
// loopback host (127.0.0.1, ::1, localhost), for tests and a local server.
#include <filesystem>
#include <string>

class AnalyticsSettings {
public:
    std::string url;  // the service's base address, without a trailing '/'; empty: hits are not sent
    std::string id;   // the analytics property id

    /// The settings from the environment, else the config file; values as written (not checked).
    static AnalyticsSettings Read();
    /// The same from given environment values (either may be null) and config directory; each
    /// value comes from the environment when set there, else from the file.
    static AnalyticsSettings ReadFrom(const char* urlValue, const char* idValue, const std::filesystem::path& configHome);
    /// The process's settings, read once on first use. Without an endpoint, or with one that
    /// IsAllowedUrl refuses, `url` is empty and one log line says why hits are not sent.
    static const AnalyticsSettings& Current();
    /// Replaces the process's settings (tests); the url is taken as given.
    static void Set(AnalyticsSettings settings);
    /// Makes the next Current() read the environment and the file again (tests).
    static void Forget();
    /// An https URL with a host, or an http URL whose host is 127.0.0.1, ::1 or localhost.
    static bool IsAllowedUrl(const std::string& url);
};
