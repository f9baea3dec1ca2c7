#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/GameServicesTypes.h"
#include "foundation/Achievement.h"
#include "foundation/ServiceUserProfile.h"

/// The game-services object: sign-in state, the signed-in account, the player's leaderboard
/// scores and the achievement map. Abstract: PlatformGameServices is the one implementation.
/// Every operation and every answer runs on the main thread.
class GSObject {
public:
    virtual ~GSObject() = default;

    bool isLoginCallFinished = false;
    bool isScoresCallFinished = false;
    bool isAchievementsCallFinished = false;
    bool isFriendsCallFinished = false;
    /// An authentication started by a score submission or by opening a leaderboard is running.
    bool isAuthenticating = false;
    bool isTryLoadingMail = false;
    /// The signed-in account's profile (stored under "Profile_GS").
    ServiceUserProfile profile;
    /// Friends by id (the game lists none).
    std::map<std::string, ServiceUserProfile> serviceFriends;
    std::vector<std::string> friendIds;
    bool shouldGetFriends = true;
    bool getOnlyFriends = false;
    /// Achievement ids completed at the services (read by the achievement sync).
    std::vector<std::string> completedAchievements;
    std::map<std::string, Achievement> allAchievements;
    /// Load the player's leaderboard scores after sign-in (set by the profile layer).
    bool shouldSyncServices = true;
    /// The player's score per leaderboard id (milliseconds or drift points).
    std::map<std::string, int64_t> playerLeaderScores;

    /// Gets the status a services screen ended with.
    using UIStatusCallback = std::function<void(OverlayStatus)>;

    /// The sign-in call and the score loading have both ended.
    virtual bool isLoginFinished() const = 0;
    /// Configures and activates the platform services.
    virtual void Init() = 0;
    /// The signed-in steps: the stored account, then the score loading.
    virtual void OnLoggedIn() = 0;
    virtual void AttachListeners() = 0;
    virtual void DetachListeners() = 0;
    /// True when the platform game services have the player signed in.
    virtual bool IsUserLoggedIn() const = 0;
    /// Starts the interactive sign-in; its end sets the finished flags.
    virtual void Login() = 0;
    /// Signs in when needed (with the prompt), then shows the leaderboard screen of the id.
    virtual void LoginAndShowLeaderboard(const std::string& leaderboardId, UIStatusCallback callback) = 0;
    virtual void Logout() = 0;
    /// Ends a sign-in attempt: every finished flag set.
    virtual void AbortLogin() = 0;
    /// Fills profile.email from the signed-in account when it can.
    virtual void TryGetEmail() = 0;
    /// Shows the platform's leaderboard screen of the id (empty: all leaderboards).
    virtual void ShowLeaderboardUI(const std::string& leaderboardId, UIStatusCallback callback) = 0;
    /// Reports the achievement as completed (progress 100).
    virtual void CompleteAchievement(const std::string& identifier, bool showBanner) = 0;
    /// Loads the player's own score of one leaderboard into playerLeaderScores.
    virtual void GetPlayerScore(const std::string& leaderboardId) = 0;
    /// Reports a score (signed out: signs in silently first); 0 or an empty id does nothing.
    virtual void SubmitScore(int64_t score, const std::string& leaderboardId, bool getPlayerScore) = 0;
};
