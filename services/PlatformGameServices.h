#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/platform/GameServicesTypes.h"
#include "services/GSObject.h"

/// The game-services object over the platform's game-services plugin
/// (PlatformServices::gameServices()). Signs the player in, keeps the signed-in account under
/// "Profile_GS", loads the player's score of every leaderboard after sign-in, submits scores,
/// reports achievements and opens the leaderboard screen. Every authentication is bounded by
/// NetworkLimits::kServicesSignInSeconds and the score loading by kScoreLoadingSeconds; an
/// answer that comes after its limit is dropped. Answers that arrive after the object is gone
/// are dropped too.
class PlatformGameServices : public GSObject {
public:
    static constexpr const char* kProfileKey = "Profile_GS";

    PlatformGameServices() = default;
    PlatformGameServices(const PlatformGameServices&) = delete;
    PlatformGameServices& operator=(const PlatformGameServices&) = delete;

    bool inited = false;
    /// Score replies counted during a score loading.
    int loadedScores = 0;

    bool isLoginFinished() const override { return isLoginCallFinished && isScoresCallFinished; }
    void Init() override;
    void OnLoggedIn() override;
    void AttachListeners() override {}
    void DetachListeners() override {}
    bool IsUserLoggedIn() const override;
    void Login() override;
    void LoginAndShowLeaderboard(const std::string& leaderboardId, UIStatusCallback callback) override;
    void Logout() override;
    void AbortLogin() override;
    void TryGetEmail() override;
    void ShowLeaderboardUI(const std::string& leaderboardId, UIStatusCallback callback) override;
    void CompleteAchievement(const std::string& identifier, bool showBanner) override;
    void GetPlayerScore(const std::string& leaderboardId) override;
    void SubmitScore(int64_t score, const std::string& leaderboardId, bool getPlayerScore) override;

    /// Loads the player's score of every leaderboard id of the game (nothing when the loading
    /// has already ended). Ends at once when there is no id to ask.
    void GetPlayerAllScores();
    /// The answer of a sign-in started by Login.
    void OnLoginProgress(bool success);
    /// One score reply (none: the services sent nothing back).
    void OnLeaderboardScoreLoaded(const std::optional<LeaderboardScoreData>& data);

private:
    void OnLoginFailed();
    // The leaderboard ids of the game, in order (the game manager's list; none without one).
    static std::vector<std::string> LeaderboardIds();
    // Reports a score; its answer logs and, when asked, reloads the player's score.
    void ReportScore(int64_t score, const std::string& leaderboardId, bool getPlayerScore);
    // Starts the time limit of an authentication; onTimeout runs when no answer came in time.
    uint64_t StartAuthLimit(std::function<void()> onTimeout);
    // Ends an authentication's limit; false when it has already timed out (drop the answer).
    bool FinishAuth(uint64_t attempt);
    void AuthTimedOut(uint64_t attempt);
    void ScoreLoadingTimedOut(uint64_t round);
    // Wraps a plugin callback so it does nothing once this object is gone.
    template <class... Args>
    std::function<void(Args...)> Guarded(std::type_identity_t<std::function<void(Args...)>> fn) const {
        std::weak_ptr<bool> alive = alive_;
        return [alive, fn = std::move(fn)](Args... args) {
            if (!alive.expired()) fn(args...);
        };
    }

    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
    std::map<uint64_t, std::function<void()>> pendingAuth_;  // attempt -> its time-out step
    uint64_t nextAuth_ = 0;
    uint64_t loginAttempt_ = 0;  // the sign-in of the latest Login (0: none)
    uint64_t scoreRound_ = 0;    // the latest score loading; replies of older ones are dropped
    size_t scoreIdCount_ = 0;    // ids of the latest score loading
};
