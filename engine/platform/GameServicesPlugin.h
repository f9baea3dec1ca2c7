#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/GameServicesTypes.h"

/// The platform's game services as the game's adapter uses them: sign-in, the local user,
/// leaderboard scores, achievements and the leaderboard screen. Every callback runs later on
/// the main thread, never inside the call that made it.
class GameServicesPlugin {
public:
    virtual ~GameServicesPlugin() = default;
    /// Configures the client (the game passes the default configuration).
    virtual void Initialize(const GameServicesConfig& config) = 0;
    virtual void SetDebugLogEnabled(bool enabled) = 0;
    /// Makes these services the platform's social service.
    virtual void Activate() = 0;

    /// Signs the local user in; onResult(true) when signed in.
    virtual void Authenticate(std::function<void(bool)> onResult) = 0;
    /// Signs in under a prompt policy; onResult gets the sign-in status.
    virtual void Authenticate(SignInPrompt prompt, std::function<void(SignInStatus)> onResult) = 0;
    /// Signs in without any prompt; onResult(true) when signed in.
    virtual void AuthenticateSilently(std::function<void(bool)> onResult) = 0;
    virtual bool IsAuthenticated() const = 0;
    /// The signed-in account; none when signed out (or when the services lost it).
    virtual std::optional<LocalUser> localUser() const = 0;
    virtual void SignOut() = 0;

    /// Reports a score; onResult(true) when the services took it.
    virtual void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> onResult) = 0;
    /// Loads scores of a leaderboard; onResult gets the data, or none when nothing came back.
    virtual void LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                            std::function<void(std::optional<LeaderboardScoreData>)> onResult) = 0;
    /// Reports progress (percent, 100 completes it); onResult(true) when the services took it.
    virtual void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> onResult) = 0;
    /// Loads every achievement the services know for the player.
    virtual void LoadAchievements(std::function<void(std::vector<AchievementState>)> onResult) = 0;
    /// Shows the services' leaderboard screen (an empty id: all leaderboards); onResult gets the
    /// status when the screen closes (NotAuthorized at once when signed out).
    virtual void ShowLeaderboardUI(const std::string& leaderboardId, std::function<void(OverlayStatus)> onResult) = 0;
};
