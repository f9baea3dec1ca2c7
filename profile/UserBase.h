#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/Routine.h"
#include "engine/save/SaveResult.h"
#include "foundation/CupType.h"
#include "foundation/GameBase.h"
#include "foundation/ModeClass.h"
#include "foundation/NetworkLimits.h"
#include "foundation/ServerForm.h"
#include "foundation/UserOptions.h"
#include "foundation/VehicleClass.h"
#include "profile/GameDataSummary.h"
#include "profile/RemoteUser.h"
#include "foundation/ServiceUserProfile.h"
#include "profile/SyncDataType.h"
#include "profile/UserEvent.h"
#include "profile/UserEventRank.h"
#include "profile/UserFinance.h"
#include "foundation/UserLicense.h"
#include "profile/UserProfile.h"
#include "profile/UserStatics.h"
#include "profile/UserVehicle.h"
#include "services/SocialManager.h"

class GameData;
class Vehicle;
struct MarketBedava;

/// The player-profile layer of the manager object: owns every player record, loads them at
/// start-up and saves each change at once, one save file per key.
class UserBase : public GameBase {
public:
    /// Save keys of the player records.
    static constexpr const char* kFinanceKey = "Finans";
    static constexpr const char* kOptionsKey = "Ayarlar";
    static constexpr const char* kProfileKey = "Profil";
    static constexpr const char* kDailyRewardsKey = "GirOdul";
    static constexpr const char* kDailyRewardTimeKey = "GirOdulAldiZaman";
    static constexpr const char* kVehiclesKey = "Araclar";
    static constexpr const char* kLicensesKey = "licenses";
    static constexpr const char* kEventsKey = "Etkinlikler";
    static constexpr const char* kStaticsKey = "Istatistik";
    static constexpr const char* kEventRanksKey = "EtkinlikRank";
    static constexpr const char* kFreesKey = "bedavalar";
    static constexpr const char* kAchievementsKey = "Basarimlar";
    static constexpr const char* kInvitesKey = "davetler";
    static constexpr const char* kLastServicesSyncKey = "LastServicesSync";
    static constexpr const char* kRemoteUserKey = "UzakProfili";
    static constexpr const char* kServiceProfileKey = "Profile_GS";
    static constexpr const char* kResetKey = "resetlendi";
    static constexpr const char* kImportedKey = "DMD_Overrided";
    static constexpr const char* kSiblingUserKey = "uisd";
    static constexpr const char* kSiblingCarsKey = "owncrs";
    static constexpr const char* kSiblingCurrentCarKey = "c";

    UserBase();

    /// How a key fared when it was last read this session.
    enum class KeyState {
        Loaded,       ///< Read from its file (or, for a key the store never reads, the file is present).
        Default,      ///< The key was missing; its default was saved at once.
        Missing,      ///< The key was missing; the value in memory was kept.
        Quarantined,  ///< The file could not be decoded and was moved aside; the key got its default.
    };
    static const char* KeyStateName(KeyState state);
    /// The state of a key of ProfileKeys(); a key not read this session is Loaded when its file
    /// is present and Missing when not.
    KeyState keyState(const std::string& key) const;
    /// Every key of the player profile, in the order of the save format's key table.
    static const std::vector<std::string>& ProfileKeys();
    /// A key's value as JSON for reading: for the keys the store holds in memory, the value in
    /// memory (what the game uses now; keyState() tells whether it came from the file); for the
    /// others, the stored value, null when absent or unreadable.
    nlohmann::ordered_json KeyValueJson(const std::string& key) const;

    SocialManager social;
    std::shared_ptr<UserProfile> profile;  // the local profile; the cached server copy holds its own
    UserFinance finance;
    VehicleInventory vehicleInventory;
    UserOptions options;
    UserStatics statics;
    std::vector<int> usedFreeProducts;  // FreeOperation values already used
    RemoteUser remoteUser;
    std::vector<std::string> userAchievements;
    bool loginInProgress = false;
    std::vector<std::string> invites;
    std::map<VehicleClass, UserLicense> userLicenses;
    std::vector<UserEvent> userEvents;
    uint8_t dailyRewardsClaimedDay = 0;
    int64_t dailyRewardsLastClaimTime = 0;
    std::vector<UserEventRank> userEventRanks;
    bool scoresSyncing = false;
    /// The figures of the cached server copy (rebuilt whenever the copy is read).
    GameDataSummary remoteDataSummary;
    /// The running profile-server login routine.
    Coroutine loginCoroutine;

    // Start-up loading.
    /// Loads every record at start-up (finance, options, profile, daily rewards, inventory,
    /// licences, events, statistics, achievements, free products); a damaged key is moved aside
    /// and gets its missing-key default, the others still load.
    void OnUserBaseAwake();
    /// Detaches the game-services listeners when the manager is disabled.
    void OnUserBaseDisabled();

    void GetLocalFinance();
    void GetLocalOptions();
    void GetLocalProfile();
    void GetLocalDailyRewards();
    void GetLocalVehicleInventory();
    void GetLocalLicenses();
    void GetLocalEvents();
    void GetLocalStatics();
    void GetEventRanks();
    void GetLocalFrees();
    void GetLocalAchievements();
    void GetLocalInvites();

    // Saves: each writes the whole held value to its key at once; false when it did not reach
    // the disk (logged with the file; the player is warned once per session).
    bool SaveLocalFinance();
    bool SaveLocalOptions();
    bool SaveLocalProfile();
    bool SaveLocalDailyRewards();
    bool SaveLocalVehicleInventory();
    bool SaveLocalLicenses();
    bool SaveLocalEvents();
    bool SaveLocalStatics();
    bool SaveLocalEventRanks();
    bool SaveLocalFrees();
    bool SaveLocalAchievements();
    bool SaveLocalInvites();
    /// UTC seconds of the last leaderboard-score sync; 0 when never.
    int64_t GetLastServicesSync() const;
    void UpdateLastServicesSync();

    // Reset and the one-time import of the earlier sibling game.
    /// Deletes the local profile (options and invites stay) and starts a new one, in one
    /// transaction; GoBackToMenu runs 3 s later.
    void ResetProfile();
    void GoBackToMenu();
    bool isProfileResetted() const;
    void OverrideDunemarkDrift();
    const Vehicle* ConvertDMDVehicle(const std::string& siblingVehicleId) const;

    // Progress operations.
    bool IsGsLoggedIn() const { return social.gameServices->IsUserLoggedIn(); }
    bool IsServerLoggedIn() const { return profile && profile->client_id != 0; }
    /// Whether an owned vehicle has that id.
    bool HasVehicle(const std::string& vehicleId) const;
    /// Adds a catalogue car the player does not own yet, with its free paint styles (not saved).
    void AddVehicleToInventory(const Vehicle* car);
    bool UserHasLicense(VehicleClass vehicleClass) const;
    bool IsLicenseCompleted(VehicleClass vehicleClass) const;
    UserLicense* FindUserLicense(VehicleClass vehicleClass);
    int GetFinishedCourseCount(VehicleClass vehicleClass) const;
    float GetCourseScore(VehicleClass vehicleClass, int index) const;
    bool AllLicensesCompleted() const;
    bool AllLicensesGold() const;
    bool AllSeasonsCompleted() const;
    /// Records a course result; true when the licence is now completed. Saves "licenses".
    bool LicenseCoursePassed(VehicleClass vehicleClass, int index, float score, CupType cup, bool wonCup);
    /// Records a completed career event once per season, in the records and in the catalogue.
    void CompleteEvent(const std::string& seasonId, const std::string& eventId);
    /// True when that exact rank is recorded for the event (reloads the stored ranks first).
    bool HasEventRank(const std::string& eventId, int rank);
    /// Records a rank for the event (no duplicate check; callers ask HasEventRank first).
    void AddEventRank(const std::string& eventId, int rank);
    bool HasDailyRewards() const;
    void ClaimDailyReward();
    void AddInvite(const std::string& id);
    void RemoveInvite(const std::string& id);
    /// Marks the named free operation as used; a name that is no operation changes nothing.
    void AddLocalFreeProduct(const MarketBedava& item);
    /// False for a used operation and for a name that is no operation.
    bool CanUseFreeProduct(const MarketBedava& item) const;
    /// Folds a race result into the all-time and track statistics (never a mode's). The mode
    /// class is not used: only the all-time and the track statistics change.
    void UpdateStatics(ModeClass mode, const std::string& track, const GameData& results);
    /// Mirrors the completed-achievement list into the achievement catalogue.
    void RefreshAchievements();

    // The profile server: login, sync and the download of its copy (UserBaseRemote.cpp).
    /// Time limits of the login chain's waits, in the engine's real seconds; a wait that runs
    /// out fails the login (tests shorten them).
    struct LoginLimits {
        float servicesSignIn = NetworkLimits::kServicesSignInSeconds;
        float loginRoutine = NetworkLimits::kLoginRoutineSeconds;
    };
    LoginLimits loginLimits;
    int64_t clientId() const { return profile ? profile->client_id : 0; }
    using Action = std::function<void()>;
    /// Starts the login chain: services sign-in, then the profile-server login; ignored while
    /// a login runs.
    void Login(SocialMediaName media, Action loginAction = {}, Action syncAction = {});
    Routine CheckIfServiceLoginFinished(SocialMediaName media, Action loginAction, Action syncAction);
    Routine RemoteLogin(ServiceUserProfile serviceProfile, SocialMediaName media, Action syncAction);
    /// Starts SyncServer; no groups means All.
    void SendSyncServer(ServerSyncType syncType, std::optional<std::vector<SyncDataType>> groups, bool ilkGiris,
                        Action syncAction = {});
    /// The signed sync request: the profile, the groups asked for (All: every one), "s", "v"
    /// and "bundle".
    ServerForm BuildSyncForm(ServerSyncType syncType, const std::vector<SyncDataType>& groups) const;
    /// Reads the server's copy: SyncServer(Read, All, false, action).
    void GetRemoteProgress(Action action = {});
    Routine SyncServer(ServerSyncType syncType, std::optional<std::vector<SyncDataType>> groups, bool ilkGiris,
                       Action syncAction);
    /// The local progress becomes the cached server copy, every key in one save transaction
    /// (without a copy read yet, a read sync runs first and the download follows it). Bests
    /// are raised only; the drift totals stay the sums of raced drift.
    void OverrideProgress();
    /// Saves the profile; the player stays logged in.
    void LogoutServer();
    /// Reads the cached copy from "UzakProfili" and rebuilds the summary.
    void GetRemoteUser();
    void SaveRemoteUser();

    // Leaderboard scores and achievements against the game services (UserBaseScores.cpp).
    void SyncScores();
    void SyncAchievements();

    // The game services (UserBaseServices.cpp).
    GSObject* gameServices() const { return social.gameServices.get(); }
    void SocialSettings();
    bool IsServiceLoggedIn() const { return social.isServiceLoggedIn(); }
    void LogoutService(SocialMediaName media) { social.Logout(media); }

protected:
    /// Called once per session when a save fails: a warning at the top of the screen.
    void WarnSaveFailed(const SaveResult& result);

private:
    template <class T>
    KeyState LoadKey(const char* key, T& value);
    template <class T>
    bool SaveKey(const char* key, const T& value);
    /// Runs one key's load inside its own error boundary: nothing it throws stops the others.
    template <class F>
    void Guarded(const char* key, F&& load);
    /// A catalogue vehicle by id, or null.
    const Vehicle* CatalogueVehicle(const std::string& vehicleId) const;
    /// licensed of every owned vehicle: its catalogue licence class is completed by the player.
    void RefreshLicensed();
    void ApplyLoadedInventory();
    // The profile server (UserBaseRemote.cpp).
    void ShowServerOverlay(const std::string& text, bool autoHide, float hideDelay);
    void HideServerOverlay();
    /// Ends the login chain: overlay hidden, loginInProgress cleared.
    void EndLogin();
    /// Fills the cached copy from a sync reply's data.
    void FillRemoteUser(const nlohmann::ordered_json& data);
    /// Reads the progress keys back from the disk (after a download that did not reach it).
    void ReloadProgress();

    bool saveWarningShown_ = false;
    mutable std::map<std::string, KeyState> keyStates_;
};
