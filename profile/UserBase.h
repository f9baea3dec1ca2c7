#pragma once
#include <string>
#include <vector>

#include "foundation/GameBase.h"
#include "foundation/UserOptions.h"
#include "profile/UserStatics.h"
#include "services/SocialManager.h"

/// The player-profile layer of the manager object: the player's records. Until the save store
/// is wired, the records live in memory for the run: options start as a copy of the defaults.
class UserBase : public GameBase {
public:
    SocialManager social;
    UserOptions options;
    UserStatics statics;
    std::vector<std::string> userAchievements;

    /// Loads (here: creates) every player record at start-up.
    void OnUserBaseAwake();
    /// Detaches the game-services listeners when the manager is disabled.
    void OnUserBaseDisabled() {}
    void SaveLocalStatics() {}
    void SaveLocalAchievements() {}
    bool IsGsLoggedIn() const { return social.gameServices->IsUserLoggedIn(); }
    bool IsServerLoggedIn() const { return false; }
};
