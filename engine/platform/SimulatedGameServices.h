#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/CallLog.h"
#include "engine/platform/CallbackQueue.h"
#include "engine/platform/GameServicesPlugin.h"
#include "engine/platform/GameServicesSettings.h"

/// What the desktop overlay draws for the services' leaderboard screen.
struct LeaderboardScreenState {
    bool visible = false;
    std::string leaderboardId;  // empty: all leaderboards
    std::string title;
    std::vector<LeaderboardScore> rows;  // the player's score on each leaderboard shown
};

/// The simulated platform game services. Sign-in, score and achievement calls are answered as
/// `settings()` says, on the services' callback queue; the leaderboards and achievements of the
/// script are the services' stored state (reported scores and progress update them). The
/// leaderboard screen pauses the game like a full-screen ad. Every call lands in `calls()`.
class SimulatedGameServices final : public GameServicesPlugin {
public:
    SimulatedGameServices();
    ~SimulatedGameServices() override;

    void Initialize(const GameServicesConfig& config) override;
    void SetDebugLogEnabled(bool enabled) override;
    void Activate() override;
    void Authenticate(std::function<void(bool)> onResult) override;
    void Authenticate(SignInPrompt prompt, std::function<void(SignInStatus)> onResult) override;
    void AuthenticateSilently(std::function<void(bool)> onResult) override;
    bool IsAuthenticated() const override;
    std::optional<LocalUser> localUser() const override;
    void SignOut() override;
    void ReportScore(int64_t score, const std::string& leaderboardId, std::function<void(bool)> onResult) override;
    void LoadScores(const std::string& leaderboardId, const ScoreQuery& query,
                    std::function<void(std::optional<LeaderboardScoreData>)> onResult) override;
    void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> onResult) override;
    void LoadAchievements(std::function<void(std::vector<AchievementState>)> onResult) override;
    void ShowLeaderboardUI(const std::string& leaderboardId, std::function<void(OverlayStatus)> onResult) override;

    /// The script and the services' stored scores and achievements.
    GameServicesSettings& settings() { return settings_; }
    const CallLog& calls() const { return calls_; }
    CallLog& calls() { return calls_; }
    bool isActivated() const { return activated_; }
    /// The leaderboard screen as the overlay draws it.
    LeaderboardScreenState leaderboardScreen() const;
    /// The viewer closes the leaderboard screen (the overlay's close button). False when none
    /// is shown. The close is delivered on the next poll.
    bool CloseLeaderboardUI();

private:
    // Runs a sign-in with `outcome`; done(true/false) later, never for NeverAnswers.
    void SignIn(SignInOutcome outcome, std::function<void(bool)> done);
    void CloseScreen(uint64_t show);
    LeaderboardScore PlayerRow(const std::string& id, const LeaderboardScript& board) const;

    GameServicesSettings settings_;
    mutable CallLog calls_;
    CallbackQueue queue_;
    bool activated_ = false;
    bool authenticated_ = false;
    bool screenOpen_ = false;
    bool screenClosing_ = false;
    uint64_t screenShow_ = 0;
    std::string screenId_;
    std::function<void(OverlayStatus)> screenDone_;
};
