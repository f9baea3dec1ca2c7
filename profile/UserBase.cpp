/*
 * Loads the player's records from the save store, one key per record, and writes them back. At
 * start-up OnUserBaseAwake runs each loader inside Guarded; the loader reads into a local through
 * LoadKey, and the member is replaced when that read succeeded. A failed read leaves the member
 * alone or, for finance, options and profile, fills it with defaults. Loaded inventory, licences,
 * events and achievements are also copied into the game's catalogues, so those must exist
 * beforehand to receive them. Saves go through SaveKey, which reports a failure to the player, and
 * keyStates_ remembers how the reads went.
 */
#include "profile/UserBase.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "foundation/CareerDB.h"
#include "foundation/Custom.h"
#include "foundation/LicenseDB.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "frontend/TopMsgUI.h"
#include "profile/RecordJson.h"
#include "foundation/ServiceUserProfile.h"

namespace {
// Keys the store never reads; the reset only deletes them.
constexpr const char* kAdCheckKey = "sonAdCheck";
constexpr const char* kDownloadSummaryKey = "LastDownloadSummary";
constexpr const char* kFriendsKey = "Arkadaslar";
}  // namespace

// The profile exists from construction on, so code that runs before loading finds a blank record
// and not a null pointer.
UserBase::UserBase() : profile(std::make_shared<UserProfile>()) {}

// ---- Key table and key states ----

const std::vector<std::string>& UserBase::ProfileKeys() {
    // Built on the first call and shared afterwards, so the returned reference stays valid and
    // does not depend on the order in which globals are set up.
    static const std::vector<std::string> keys{
        kFinanceKey, kOptionsKey, kProfileKey, kDailyRewardsKey, kDailyRewardTimeKey, kVehiclesKey,
        kLicensesKey, kEventsKey, kStaticsKey, kEventRanksKey, kFreesKey, kAchievementsKey, kInvitesKey,
        kLastServicesSyncKey, kRemoteUserKey, kServiceProfileKey, kResetKey, kImportedKey, kSiblingUserKey,
        kSiblingCarsKey, kSiblingCurrentCarKey, kAdCheckKey, kDownloadSummaryKey, kFriendsKey,
    };
    return keys;
}

// There is no default label, so a compiler that checks enum switches can point out a new state
// that has no name here. The "?" is for a value outside the enum.
const char* UserBase::KeyStateName(KeyState state) {
    switch (state) {
    case KeyState::Loaded: return "loaded";
    case KeyState::Default: return "default";
    case KeyState::Missing: return "missing";
    case KeyState::Quarantined: return "quarantined";
    }
    return "?";
}

// A recorded state wins over the disk, so a key that was moved aside still reports Quarantined
// although its file is gone. The fallback tests presence and does not decode anything.
UserBase::KeyState UserBase::keyState(const std::string& key) const {
    auto it = keyStates_.find(key);
    if (it != keyStates_.end()) return it->second;
    return SaveStore::Main().Exists(key) ? KeyState::Loaded : KeyState::Missing;
}

namespace {

// The stored value of a key the store does not hold in memory; null when absent or unreadable.
template <class T>
nlohmann::ordered_json StoredJson(const std::string& key, std::map<std::string, UserBase::KeyState>& states) {
    // Value-initialised, so a number or bool starts at zero and not at an indeterminate value.
    T value{};
    SaveResult r = SaveStore::Main().Load(key, value);
    if (r.ok()) return RecordJson::From(value);
    // The store has moved the damaged file aside by now, so without this entry keyState() would
    // find no file and report Missing. The map is passed in because this is a free function.
    if (r.status == SaveStatus::Corrupt) states[key] = UserBase::KeyState::Quarantined;
    return nullptr;
}

}  // namespace

// A const method that can still record a Quarantined state, because keyStates_ is mutable: reading
// a stored value may discover a damaged file. The in-memory keys are answered first and never
// touch the disk here.
nlohmann::ordered_json UserBase::KeyValueJson(const std::string& key) const {
    using Json = nlohmann::ordered_json;
    // Keys the store holds in memory show what the game is using now.
    if (key == kFinanceKey) return RecordJson::From(finance);
    if (key == kOptionsKey) return RecordJson::From(options);
    if (key == kProfileKey) return RecordJson::From(profile);
    if (key == kDailyRewardsKey) return RecordJson::From(dailyRewardsClaimedDay);
    if (key == kDailyRewardTimeKey) return RecordJson::From(dailyRewardsLastClaimTime);
    if (key == kVehiclesKey) return RecordJson::From(vehicleInventory);
    if (key == kLicensesKey) return RecordJson::From(userLicenses);
    if (key == kEventsKey) return RecordJson::From(userEvents);
    if (key == kStaticsKey) return RecordJson::From(statics);
    if (key == kEventRanksKey) return RecordJson::From(userEventRanks);
    if (key == kFreesKey) return RecordJson::From(usedFreeProducts);
    if (key == kAchievementsKey) return RecordJson::From(userAchievements);
    if (key == kInvitesKey) return RecordJson::From(invites);
    if (key == kRemoteUserKey) return RecordJson::From(remoteUser);
    // The others are read from the store.
    if (!SaveStore::Main().Exists(key)) return nullptr;
    // The type given to StoredJson must be the type the key was saved with; a mismatch could be
    // taken for a damaged file and move it aside.
    if (key == kLastServicesSyncKey) return StoredJson<int64_t>(key, keyStates_);
    if (key == kServiceProfileKey) return StoredJson<ServiceUserProfile>(key, keyStates_);
    if (key == kResetKey || key == kImportedKey) return StoredJson<bool>(key, keyStates_);
    if (key == kSiblingUserKey || key == kSiblingCurrentCarKey) return StoredJson<std::string>(key, keyStates_);
    if (key == kSiblingCarsKey) return StoredJson<std::vector<std::string>>(key, keyStates_);
    // Present, but nothing in this game knows its value's type (reading it as a guess would move
    // a good file aside).
    return Json("(stored; not read by this game)");
}

// ---- Loading ----

template <class T>
UserBase::KeyState UserBase::LoadKey(const char* key, T& value) {
    // The caller passes a local here, not the member, so a failed or partial read cannot spoil the
    // value the game is using.
    SaveResult r = SaveStore::Main().Load(key, value);
    KeyState state = KeyState::Missing;
    switch (r.status) {
    case SaveStatus::Ok: state = KeyState::Loaded; break;
    case SaveStatus::Missing: state = KeyState::Missing; break;
    case SaveStatus::Corrupt: state = KeyState::Quarantined; break;  // moved aside and logged by the store
    default:
        // Not read (permissions, I/O): the key is treated as missing for this session, and the
        // file is left alone.
        Log::Warning(std::string("profile key \"") + key + "\" could not be read: " + r.error);
        // State stays Missing here, the same as for an absent file. Callers tell the two apart by
        // asking the store whether the file exists.
        break;
    }
    keyStates_[key] = state;
    return state;
}

// The load callback may throw from the decoding or from the later step that updates a catalogue.
// Either way the key ends as Quarantined, even if LoadKey had already recorded Loaded, and
// whatever the callback changed before the throw stays changed.
template <class F>
void UserBase::Guarded(const char* key, F&& load) {
    try {
        load();
    } catch (const std::exception& e) {
        keyStates_[key] = KeyState::Quarantined;
        Log::Error(std::string("profile key \"") + key + "\" failed to load: " + e.what());
    }
}

// The order matters for vehicles and licences: the inventory's licence flags depend on
// userLicenses, so GetLocalLicenses works them out again once both records are in memory.
void UserBase::OnUserBaseAwake() {
    keyStates_.clear();  // the states tell how this load went
    Guarded(kFinanceKey, [&] { GetLocalFinance(); });
    Guarded(kOptionsKey, [&] { GetLocalOptions(); });
    Guarded(kProfileKey, [&] { GetLocalProfile(); });
    Guarded(kDailyRewardsKey, [&] { GetLocalDailyRewards(); });
    Guarded(kVehiclesKey, [&] { GetLocalVehicleInventory(); });
    Guarded(kLicensesKey, [&] { GetLocalLicenses(); });
    Guarded(kEventsKey, [&] { GetLocalEvents(); });
    Guarded(kStaticsKey, [&] { GetLocalStatics(); });
    // Loaded here too, so the first save of a session does not replace the stored lists.
    Guarded(kAchievementsKey, [&] { GetLocalAchievements(); });
    Guarded(kFreesKey, [&] { GetLocalFrees(); });
}

void UserBase::GetLocalFinance() {
    UserFinance read;
    const KeyState state = LoadKey(kFinanceKey, read);
    if (state == KeyState::Loaded) {
        finance = read;
        return;
    }
    // The defaults go into memory in every failure case, so the game can run even when nothing may
    // be written.
    finance = UserFinance(defaultMoney(), defaultGold());
    // An unreadable (not undecodable) file is left as it is: no default is written over it.
    const bool unread = state == KeyState::Missing && SaveStore::Main().Exists(kFinanceKey);
    // With no file, the default is saved and the state becomes Default; if that save fails it
    // stays Missing. After a damaged file the default is saved too, but the state stays
    // Quarantined so the loss remains visible. With an unreadable file, nothing is saved.
    if (!unread && SaveLocalFinance() && state == KeyState::Missing) keyStates_[kFinanceKey] = KeyState::Default;
}

void UserBase::GetLocalOptions() {
    UserOptions read;
    const KeyState state = LoadKey(kOptionsKey, read);
    if (state == KeyState::Loaded) {
        options = std::move(read);
        return;
    }
    options.Clone(defaultOptions());
    // Set after Clone, so nothing copied from the defaults can replace this device's real screen
    // size.
    options.orgScreenSize = {Device::screenWidth(), Device::screenHeight()};
    // Has to be worked out before the save below, which would itself create the file.
    const bool unread = state == KeyState::Missing && SaveStore::Main().Exists(kOptionsKey);
    if (!unread && SaveLocalOptions() && state == KeyState::Missing) keyStates_[kOptionsKey] = KeyState::Default;
}

void UserBase::GetLocalProfile() {
    UserProfile read;
    const KeyState state = LoadKey(kProfileKey, read);
    if (state == KeyState::Loaded) {
        // Makes a new object, so anyone still holding the earlier shared pointer keeps the old
        // record. The default path below edits the existing object instead, and its holders see
        // the new name and device id.
        profile = std::make_shared<UserProfile>(std::move(read));
        return;
    }
    if (!profile) profile = std::make_shared<UserProfile>();
    profile->display_name = Custom::RandomUser();
    profile->device_id = Device::deviceUniqueIdentifier();
    const bool unread = state == KeyState::Missing && SaveStore::Main().Exists(kProfileKey);
    if (!unread && SaveLocalProfile() && state == KeyState::Missing) keyStates_[kProfileKey] = KeyState::Default;
}

// The count and the time are separate keys and load independently: if one cannot be read, the
// other is still taken and the failed one keeps its value in memory.
void UserBase::GetLocalDailyRewards() {
    uint8_t claimed = 0;
    if (LoadKey(kDailyRewardsKey, claimed) == KeyState::Loaded) dailyRewardsClaimedDay = claimed;
    int64_t when = 0;
    if (LoadKey(kDailyRewardTimeKey, when) == KeyState::Loaded) dailyRewardsLastClaimTime = when;
}

// Null covers both no catalogue and an unknown id, so callers need a single check.
const Vehicle* UserBase::CatalogueVehicle(const std::string& vehicleId) const {
    VehicleDB* db = vehicleDB();
    if (!db) return nullptr;
    auto it = db->vehiclesById.find(vehicleId);
    return it == db->vehiclesById.end() ? nullptr : it->second;
}

void UserBase::RefreshLicensed() {
    for (UserVehicle& v : vehicleInventory.vehicles) {
        const Vehicle* car = CatalogueVehicle(v.vehicleId);
        // A car that is no longer in the catalogue has no known class and counts as unlicensed.
        v.licensed = car && IsLicenseCompleted(car->vehicleClass);
    }
}

void UserBase::ApplyLoadedInventory() {
    RefreshLicensed();
    VehicleDB* db = vehicleDB();
    if (!db) return;
    // A negative index means no upgrade is applied; new cars start at -1. With index 2 the
    // catalogue's specs are updated to upgrade 2, since the inventory stores just the index.
    for (const UserVehicle& v : vehicleInventory.vehicles)
        if (v.lastUpgradeInd >= 0) db->UpdateSpecs(v.vehicleId, v.lastUpgradeInd);
}

void UserBase::GetLocalVehicleInventory() {
    VehicleInventory read;
    if (LoadKey(kVehiclesKey, read) != KeyState::Loaded) return;
    vehicleInventory = std::move(read);
    ApplyLoadedInventory();
}

// The catalogue is updated from the records just read, but the flags are refreshed even when the
// read failed, because the inventory may have loaded on its own.
void UserBase::GetLocalLicenses() {
    std::map<VehicleClass, UserLicense> read;
    if (LoadKey(kLicensesKey, read) == KeyState::Loaded) {
        userLicenses = std::move(read);
        if (LicenseDB* db = licenseDB())
            for (const auto& [cls, license] : userLicenses) db->SetCompleted(license);
    }
    // The inventory loads before the licences: its licence flags are settled here.
    RefreshLicensed();
}

void UserBase::GetLocalEvents() {
    std::vector<UserEvent> read;
    if (LoadKey(kEventsKey, read) != KeyState::Loaded) return;
    userEvents = std::move(read);
    // Seasons keep their own completion marks, which are filled from the records here. A record
    // whose season is not in the catalogue is skipped but stays in userEvents, so the next save
    // keeps it.
    if (CareerDB* db = careerDB())
        for (const UserEvent& e : userEvents)
            if (Season* season = db->FindSeason(e.seasonId)) season->SetEventsCompleted(e.events);
}

void UserBase::GetLocalStatics() {
    UserStatics read;
    if (LoadKey(kStaticsKey, read) == KeyState::Loaded) statics = std::move(read);
}

// Not part of OnUserBaseAwake; HasEventRank calls it before a lookup when the key exists.
void UserBase::GetEventRanks() {
    std::vector<UserEventRank> read;
    if (LoadKey(kEventRanksKey, read) == KeyState::Loaded) userEventRanks = std::move(read);
}

void UserBase::GetLocalFrees() {
    std::vector<int> read;
    if (LoadKey(kFreesKey, read) == KeyState::Loaded) usedFreeProducts = std::move(read);
}

void UserBase::GetLocalAchievements() {
    std::vector<std::string> read;
    if (LoadKey(kAchievementsKey, read) == KeyState::Loaded) userAchievements = std::move(read);
    // Runs even when the read failed, so the catalogue flags match the list in memory in either
    // case.
    RefreshAchievements();
}

void UserBase::GetLocalInvites() {
    std::vector<std::string> read;
    if (LoadKey(kInvitesKey, read) == KeyState::Loaded) invites = std::move(read);
}

// ---- Saving ----

template <class T>
bool UserBase::SaveKey(const char* key, const T& value) {
    SaveResult r = SaveStore::Main().Save(key, value);
    if (r.ok()) return true;
    WarnSaveFailed(r);
    return false;
}

bool UserBase::SaveLocalFinance() { return SaveKey(kFinanceKey, finance); }
bool UserBase::SaveLocalOptions() { return SaveKey(kOptionsKey, options); }
// A null profile is written as a blank record, since there is nothing to dereference.
bool UserBase::SaveLocalProfile() { return SaveKey(kProfileKey, profile ? *profile : UserProfile()); }

bool UserBase::SaveLocalDailyRewards() {
    // Both saves run before the results are combined; joining the calls directly with && would
    // skip the time when the count failed.
    const bool count = SaveKey(kDailyRewardsKey, dailyRewardsClaimedDay);
    const bool time = SaveKey(kDailyRewardTimeKey, dailyRewardsLastClaimTime);
    return count && time;
}

bool UserBase::SaveLocalVehicleInventory() { return SaveKey(kVehiclesKey, vehicleInventory); }
bool UserBase::SaveLocalLicenses() { return SaveKey(kLicensesKey, userLicenses); }
bool UserBase::SaveLocalEvents() { return SaveKey(kEventsKey, userEvents); }
bool UserBase::SaveLocalStatics() { return SaveKey(kStaticsKey, statics); }
bool UserBase::SaveLocalEventRanks() { return SaveKey(kEventRanksKey, userEventRanks); }
bool UserBase::SaveLocalFrees() { return SaveKey(kFreesKey, usedFreeProducts); }
bool UserBase::SaveLocalAchievements() { return SaveKey(kAchievementsKey, userAchievements); }
bool UserBase::SaveLocalInvites() { return SaveKey(kInvitesKey, invites); }

// Reads the store directly instead of through LoadKey, so it can be const and leaves keyStates_
// untouched. The status is ignored because 0 already stands for no sync.
int64_t UserBase::GetLastServicesSync() const {
    int64_t when = 0;
    SaveStore::Main().Load(kLastServicesSyncKey, when);
    return when;
}

void UserBase::UpdateLastServicesSync() { SaveKey(kLastServicesSyncKey, Custom::UtcTimestampNow()); }

bool UserBase::isProfileResetted() const {
    bool reset = false;
    // True needs both a successful read and a stored true, so a missing or unreadable key counts
    // as not reset.
    return SaveStore::Main().Load(kResetKey, reset).ok() && reset;
}

void UserBase::WarnSaveFailed(const SaveResult& result) {
    (void)result;  // the store's log names the key and the reason
    // The flag is set only once a message can be shown. A save that fails before the message UI
    // exists, such as during start-up, does not use up the session's one warning.
    if (saveWarningShown_ || !TopMsgUI::Instance) return;
    saveWarningShown_ = true;
    TopMsgUI::Instance->Message(TopMsgType::Error, "ERROR", "Could not save your progress.");
}
