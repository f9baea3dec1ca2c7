/*
 * Gives the game one place to reach its content databases, default options and tunable numbers,
 * all of them held in a single settings record. The accessors keep no copies: they look into the
 * record on each call, so a changed value is seen at the next read. AssetsInit has to run before
 * the database accessors are relied on, since they return whatever pointer the record holds. The
 * references to tracks, seasons and licences go straight through those pointers, whereas the daily
 * rewards and vehicle getters check for a missing database first.
 */
#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "foundation/AllSettings.h"

/// Screen aspect of the scene (nothing reads it).
enum class Resolutions { R4_3, R16_10, R16_9, R5_3, R3_2 };

/// The lowest layer of the manager object: the settings record, the content databases (set up
/// once per process) and read-only accessors to the tunables.
class GameSettings : public Behaviour {
public:
    Resolutions resolution = Resolutions::R16_9;
    // Keeps ownership of everything the accessors below return as raw pointers or references;
    // callers must not delete them or hold them longer than the record's content lives.
    AllSettings allSettings;
    // Passed to the assets' Init, and only by the AssetsInit call that gets past the
    // once-per-process guard.
    std::vector<std::string> leaderboardsId;
    std::vector<std::string> loginScenes{"Intro", "Menu"};
    // Static, so one flag serves every instance, while allSettings belongs to a single object;
    // once it is set, AssetsInit returns at once on any instance.
    static inline bool AssetsInited = false;
    // Per object, unlike AssetsInited; GS_Init sets it and nothing in this class clears it.
    bool isGsInited = false;

    // Databases.
    VehicleDB* vehicleDB() const { return allSettings.assets.vehicleDB.get(); }
    TrackDB* trackDB() const { return allSettings.assets.trackDB.get(); }
    ModeDB* modeDB() const { return allSettings.assets.modeDB.get(); }
    CareerDB* careerDB() const { return allSettings.assets.careerDB.get(); }
    AchievementsDB* achievementsDB() const { return allSettings.assets.achievementsDB.get(); }
    DailyRewardsDB* dailyRewardsDB() const { return allSettings.assets.dailyRewardsDB.get(); }
    LicenseDB* licenseDB() const { return allSettings.assets.licenseDB.get(); }
    // The elements are shared pointers: copying one keeps its atlas alive, while the returned
    // reference itself keeps nothing alive.
    const std::vector<std::shared_ptr<SpriteAtlas>>& Atlases() const { return allSettings.assets.atlases; }

    // Derived content.
    const std::unordered_map<std::string, Track*>& TracksByName() const { return trackDB()->tracksByName; }
    // Dereferences trackDB() without a test, so the track database must be present. The list is
    // the database's own, not a copy.
    const std::vector<Track*>& Tracks() const { return trackDB()->tracks; }
    // Needs the career database in the same way; check careerDB() first where it may be null.
    const std::vector<Season*>& Seasons() const { return careerDB()->Seasons; }
    // An ordered map, so iterating it visits the licences in the order of the VehicleClass values.
    const std::map<VehicleClass, License*>& LicensesByClass() const { return licenseDB()->licensesByClass; }
    const std::vector<License*>& licenses() const { return licenseDB()->licenses; }
    /// The daily rewards; an empty list when the database is missing.
    std::vector<DailyReward> DailyRewards() const;

    /// The default options themselves (callers clone them).
    UserOptions& defaultOptions() { return allSettings.options; }
    // Reads the same object that defaultOptions() hands out for writing, so a change made through
    // that reference alters this default and the ones below. That is why callers work on a clone.
    float defaultTiltSens() const { return allSettings.options.tiltSens; }
    float defaultSteeringSens() const { return allSettings.options.steeringSens; }
    float defaultVolume() const { return allSettings.options.volume; }
    Control defaultControl() const { return allSettings.options.ctrl; }
    int defaultCamera() const { return allSettings.options.currentCamInd; }

    // Tunables.
    const GameSetter& setter() const { return allSettings.gameSettings; }
    const std::string& serverSignature() const { return setter().serverSignature; }
    int servicesSyncTime() const { return setter().servicesSyncTime; }
    int checkChallengeServerTime() const { return setter().checkChallengeServerTime; }
    int friendSyncTime() const { return setter().friendSyncTime; }
    int houseAdCheckTime() const { return setter().houseAdCheckTime; }
    int inviteFriendTime() const { return setter().inviteFriendTime; }
    int serverSyncTime() const { return setter().serverSyncTime; }
    bool _debug() const { return setter()._debug; }
    const std::string& appVersion() const { return setter().appVersion; }
    int serverId() const { return setter().serverId; }
    const std::string& analyticsProfileId() const { return setter().analyticsProfileId; }
    const std::string& analyticsAppName() const { return setter().analyticsAppName; }
    int defaultMoney() const { return setter().defaultMoney; }
    int defaultGold() const { return setter().defaultGold; }
    const std::string& defaultVehicle() const { return setter().defaultVehicle; }
    float minTiltSens() const { return setter().minTiltSens; }
    // Upper end of the tilt range that minTiltSens starts: 3 to 8 with the built-in defaults.
    float maxTiltSens() const { return setter().maxTiltSens; }
    float minSteeringSens() const { return setter().minSteeringSens; }
    float maxSteeringSens() const { return setter().maxSteeringSens; }
    int inviteFriendCount() const { return setter().inviteFriendCount; }
    int inviteFriendMoney() const { return setter().inviteFriendMoney; }
    // At the built-in 0.1, a total of 250 drift points is worth 25 money before any multiplier.
    float moneyPerDrift() const { return setter().moneyPerDrift; }
    float moneyPerCheckpoint() const { return setter().moneyPerCheckpoint; }
    int moneyForFirstPosition() const { return setter().moneyForFirstPosition; }
    int trialMoneyPerLap() const { return setter().trialMoneyPerLap; }
    int perfectLimit() const { return setter().perfectLimit; }
    // Spelled with one "l" here but reads excellentLimit; callers have to use this spelling.
    int excelentLimit() const { return setter().excellentLimit; }
    int outstandingLimit() const { return setter().outstandingLimit; }
    int waypointTimePrice() const { return setter().waypointTimePrice; }
    int coinsPerInvite() const { return setter().coinsPerInvite; }
    int rateMoney() const { return setter().rateMoney; }
    /// The application's package identifier.
    std::string bundle() const;

    /// Sets up the content databases, once per process.
    void AssetsInit();
    // Only records the state; it starts nothing itself.
    void GS_Init() { isGsInited = true; }
    /// The vehicle list (prepared); empty without a vehicle database.
    std::vector<Vehicle*> GetVehicles();
};
