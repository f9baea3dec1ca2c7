#pragma once
#include <string>
#include <vector>

#include "foundation/GameBase.h"
#include "foundation/UserOptions.h"
#include "profile/UserEvent.h"
#include "profile/UserEventRank.h"
#include "profile/UserFinance.h"
#include "profile/UserStatics.h"
#include "profile/UserVehicle.h"
#include "services/SocialManager.h"

class GameData;
class Vehicle;

/// The player-profile layer of the manager object: the player's records. Until the save store
/// is wired, the records live in memory for the run: options start as a copy of the defaults.
class UserBase : public GameBase {
public:
    SocialManager social;
    UserOptions options;
    UserStatics statics;
    UserFinance finance;
    VehicleInventory vehicleInventory;
    std::vector<UserEvent> userEvents;
    std::vector<UserEventRank> userEventRanks;
    std::vector<std::string> userAchievements;

    /// Loads (here: creates) every player record at start-up.
    void OnUserBaseAwake();
    /// Detaches the game-services listeners when the manager is disabled.
    void OnUserBaseDisabled() {}

    // The records stay in memory for the run; the save store writes them once it is wired.
    void SaveLocalStatics() {}
    void SaveLocalAchievements() {}
    void SaveLocalFinance() {}
    void SaveLocalVehicleInventory() {}
    void SaveLocalEvents() {}
    void SaveLocalEventRanks() {}

    bool IsGsLoggedIn() const { return social.gameServices->IsUserLoggedIn(); }
    bool IsServerLoggedIn() const { return false; }

    /// Whether an owned vehicle has that id.
    bool HasVehicle(const std::string& vehicleId) const;
    /// Adds a catalogue car the player does not own yet, with its free paint styles (not saved).
    void AddVehicleToInventory(const Vehicle* car);
    /// Records a completed career event once per season, in the records and in the catalogue.
    void CompleteEvent(const std::string& seasonId, const std::string& eventId);
    /// True when that exact rank is recorded for the event.
    bool HasEventRank(const std::string& eventId, int rank);
    /// Records a rank for the event (no duplicate check; callers ask HasEventRank first).
    void AddEventRank(const std::string& eventId, int rank);
    /// Folds a race result into the all-time and track statistics (never a mode's).
    void UpdateStatics(const std::string& track, const GameData& results);
};
