#pragma once
// The game server's signing key is a deployment setting: it is never in the repository and never
// logged. It is read from the environment variable RALLY_SERVER_KEY, else from the member "key"
// of "$XDG_CONFIG_HOME/rally/server.json" (default "~/.config/rally/server.json").
#include <filesystem>
#include <optional>
#include <string>

class ServerKey {
public:
    /// The key from the environment or the config file; nullopt when neither has one.
    static std::optional<std::string> Read();
    /// The key from an environment value (may be null) or else the config file in `configHome`.
    static std::optional<std::string> ReadFrom(const char* environmentValue, const std::filesystem::path& configHome);
    /// The process's key, read once on first use; when there is none, says so once in the log
    /// ("signed requests are not sent").
    static const std::optional<std::string>& Current();
    /// Replaces the process's key (tests that talk to a loopback server with its own key).
    static void Set(std::optional<std::string> key);
    /// "$XDG_CONFIG_HOME", else "$HOME/.config".
    static std::filesystem::path ConfigHome();
};
