// The profile reset and the one-time import of the earlier sibling game's progress. Each is one
// save-store transaction: a crash leaves the old profile or the new one, never a mix.
#include "profile/UserBase.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <system_error>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"
#include "foundation/CareerDB.h"
#include "foundation/Custom.h"
#include "foundation/LicenseDB.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"

namespace {

constexpr const char* kGoBackToMenu = "GoBackToMenu";

// Keys the reset deletes, in order; the options and the invites stay.
constexpr const char* kResetDeletes[] = {
    UserBase::kAchievementsKey, UserBase::kFreesKey, UserBase::kServiceProfileKey, "sonAdCheck",
    UserBase::kLastServicesSyncKey, "LastDownloadSummary", UserBase::kEventsKey, UserBase::kFinanceKey,
    "Arkadaslar", UserBase::kEventRanksKey, UserBase::kProfileKey, UserBase::kStaticsKey, UserBase::kVehiclesKey,
    UserBase::kRemoteUserKey, UserBase::kLicensesKey, UserBase::kDailyRewardsKey, UserBase::kDailyRewardTimeKey,
};

// A whole decimal integer that fits 32 bits (an optional minus sign, then digits only).
std::optional<int32_t> ParseDecimal(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value, 10);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

// The sibling game's money: the "mni" member of its user record, when it is an integer.
std::optional<int32_t> SiblingMoney(const std::string& userJson) {
    nlohmann::json j = nlohmann::json::parse(userJson, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return std::nullopt;
    auto it = j.find("mni");
    if (it == j.end()) return std::nullopt;
    if (it->is_string()) return ParseDecimal(it->get<std::string>());
    if (it->is_number_integer()) {
        const int64_t v = it->get<int64_t>();
        if (v >= INT32_MIN && v <= INT32_MAX) return static_cast<int32_t>(v);
    }
    return std::nullopt;
}

}  // namespace

void UserBase::ResetProfile() {
    CancelInvoke(kGoBackToMenu);
    // The store is the game manager's player layer; a bare store (tools, tests) shows nothing.
    if (auto* gm = dynamic_cast<GameManager*>(this)) {
        const std::vector<std::string> messages{"Deleting data...", "Creating new profile..."};
        gm->ShowLoadingScreen(&messages);
    }
    if (social.gameServices) social.gameServices->Logout();

    SaveStore& store = SaveStore::Main();
    SaveTransaction txn(store);
    for (const char* key : kResetDeletes) store.Delete(key);

    userLicenses.clear();
    SaveLocalLicenses();
    if (licenseDB()) licenseDB()->ClearCompleted();
    userEvents.clear();
    SaveLocalEvents();
    if (careerDB()) careerDB()->ClearCompleted();
    userEventRanks.clear();
    SaveLocalEventRanks();
    remoteUser = RemoteUser();
    profile = std::make_shared<UserProfile>();
    profile->Create(Custom::RandomUser(), Device::deviceUniqueIdentifier());
    finance = UserFinance(defaultMoney(), defaultGold());
    SaveLocalFinance();
    vehicleInventory = VehicleInventory();
    SaveLocalVehicleInventory();
    // No car is owned any more: every catalogue car is back on its base spec.
    if (vehicleDB()) vehicleDB()->ResetSpecs();
    usedFreeProducts.clear();
    SaveLocalFrees();
    statics = UserStatics();
    userAchievements.clear();
    dailyRewardsClaimedDay = 0;
    dailyRewardsLastClaimTime = 0;
    RefreshAchievements();

    OnUserBaseAwake();  // the missing profile key gives the new profile its name and saves it
    if (SaveResult r = store.Save(kResetKey, true); !r.ok()) WarnSaveFailed(r);
    if (SaveResult r = txn.Commit(); !r.ok()) {
        Log::Error("profile reset not saved: " + r.error);
        WarnSaveFailed(r);
    }
    Invoke(kGoBackToMenu, 3.0f, &UserBase::GoBackToMenu);
}

void UserBase::GoBackToMenu() {
    // Stepping the menu back one window (and out of its history) waits for the menu manager to
    // offer it; until then only the message shows.
    if (TopMsgUI::Instance)
        TopMsgUI::Instance->Message(TopMsgType::Info, "OKAY", "Your game data has been deleted.");
}

const Vehicle* UserBase::ConvertDMDVehicle(const std::string& siblingVehicleId) const {
    // An empty id names no car (catalogue cars without a sibling id carry an empty one).
    if (siblingVehicleId.empty() || !vehicleDB()) return nullptr;
    for (const Vehicle* v : vehicleDB()->vehicleList)
        if (v && v->DMD_vehicleId == siblingVehicleId) return v;
    return nullptr;
}

void UserBase::OverrideDunemarkDrift() {
    SaveStore& store = SaveStore::Main();
    if (store.Exists(kImportedKey)) return;
    SaveTransaction txn(store);

    if (store.Exists(kSiblingUserKey)) {
        std::string user;
        if (store.Load(kSiblingUserKey, user).ok()) {
            if (std::optional<int32_t> money = SiblingMoney(user)) {
                finance.money = *money;
                SaveLocalFinance();
            } else {
                Log::Warning("sibling game import: no integer money in \"uisd\"; the money is kept");
            }
        }
        store.Delete(kSiblingUserKey);
    }
    if (store.Exists(kSiblingCarsKey)) {
        std::vector<std::string> cars;
        if (store.Load(kSiblingCarsKey, cars).ok())
            for (const std::string& id : cars) AddVehicleToInventory(ConvertDMDVehicle(id));
        store.Delete(kSiblingCarsKey);
    }
    if (store.Exists(kSiblingCurrentCarKey)) {
        std::string current;
        if (store.Load(kSiblingCurrentCarKey, current).ok()) {
            const Vehicle* car = ConvertDMDVehicle(current);
            if (car && HasVehicle(car->vehicleId)) vehicleInventory.currentVehicleId = car->vehicleId;
        }
        store.Delete(kSiblingCurrentCarKey);
    }
    SaveLocalVehicleInventory();
    if (SaveResult r = store.Save(kImportedKey, true); !r.ok()) WarnSaveFailed(r);
    if (SaveResult r = txn.Commit(); !r.ok()) {
        Log::Error("sibling game import not saved: " + r.error);
        WarnSaveFailed(r);
    }
}
