#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Achievement.h"
#include "foundation/ServiceUserProfile.h"

/// The game-services object: sign-in state, the player's scores and the achievement map.
/// Sign-in state and score reports go to the platform game services (the simulated ones here).
class GSObject {
public:
    virtual ~GSObject() = default;
    bool isLoginCallFinished = false;
    bool isScoresCallFinished = false;
    bool isAchievementsCallFinished = false;
    bool isFriendsCallFinished = false;
    bool isAuthenticating = false;
    bool isTryLoadingMail = false;
    /// The signed-in account's profile (stored under "Profile_GS").
    ServiceUserProfile profile;
    bool shouldGetFriends = true;
    bool getOnlyFriends = false;
    std::vector<std::string> completedAchievements;
    std::map<std::string, Achievement> allAchievements;
    bool shouldSyncServices = true;
    std::map<std::string, int64_t> playerLeaderScores;

    using UIStatusCallback = std::function<void(bool)>;
    virtual bool isLoginFinished() const { return isLoginCallFinished; }
    virtual void Init() {}
    /// True when the platform game services have the player signed in.
    virtual bool IsUserLoggedIn() const;
    /// Reports a score to a leaderboard when signed in; signed out, the score is dropped and logged.
    virtual void SubmitScore(int64_t score, const std::string& leaderboardId, bool showLeaderboard);
    /// Asks the platform services to sign the player in; the answer raises OnServiceLoggedIn.
    virtual void Login();
    virtual void LoginAndShowLeaderboard(const std::string& leaderboardId, UIStatusCallback callback) {
        (void)leaderboardId;
        if (callback) callback(false);
    }
    virtual void Logout() {}
    virtual void OnLoggedIn() {}
    virtual void AttachListeners() {}
    virtual void DetachListeners() {}
    /// Ends a sign-in attempt: every finished flag set.
    virtual void AbortLogin() {
        isLoginCallFinished = isScoresCallFinished = isAchievementsCallFinished = isFriendsCallFinished = true;
    }
    /// Fills profile.email from the signed-in account when it can.
    virtual void TryGetEmail() {}
    virtual void GetPlayerScore(const std::string& leaderboardId) { (void)leaderboardId; }
    virtual void ShowLeaderboardUI(const std::string& leaderboardId, UIStatusCallback callback) {
        (void)leaderboardId;
        if (callback) callback(false);
    }
    virtual void CompleteAchievement(const std::string& identifier, bool showBanner) {
        (void)identifier;
        (void)showBanner;
    }

private:
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};
