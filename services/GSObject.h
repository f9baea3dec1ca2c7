#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/Achievement.h"

/// The game-services object: sign-in state, the player's scores and the achievement map.
/// The desktop build has no services backend wired yet: nobody is ever signed in.
class GSObject {
public:
    virtual ~GSObject() = default;
    bool isLoginCallFinished = false;
    bool isScoresCallFinished = false;
    bool isAchievementsCallFinished = false;
    bool isFriendsCallFinished = false;
    bool isAuthenticating = false;
    bool isTryLoadingMail = false;
    std::vector<std::string> completedAchievements;
    std::map<std::string, Achievement> allAchievements;
    bool shouldSyncServices = true;
    std::map<std::string, int64_t> playerLeaderScores;

    using UIStatusCallback = std::function<void(bool)>;
    virtual bool isLoginFinished() const { return isLoginCallFinished; }
    virtual void Init() {}
    virtual bool IsUserLoggedIn() const { return false; }
    virtual void Login() { isLoginCallFinished = true; }
    virtual void LoginAndShowLeaderboard(const std::string& leaderboardId, UIStatusCallback callback) {
        (void)leaderboardId;
        if (callback) callback(false);
    }
    virtual void Logout() {}
    virtual void ShowLeaderboardUI(const std::string& leaderboardId, UIStatusCallback callback) {
        (void)leaderboardId;
        if (callback) callback(false);
    }
    virtual void CompleteAchievement(const std::string& identifier, bool showBanner) {
        (void)identifier;
        (void)showBanner;
    }
};
