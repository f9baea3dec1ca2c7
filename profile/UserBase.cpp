#include "profile/UserBase.h"

#include <optional>

#include "foundation/CareerDB.h"
#include "foundation/GameData.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"
#include "foundation/MarketBedava.h"

UserBase::UserBase() : profile(std::make_shared<UserProfile>()) {}

void UserBase::OnUserBaseAwake() {
    options.Clone(defaultOptions());
    finance = UserFinance(defaultMoney(), defaultGold());
}

bool UserBase::HasVehicle(const std::string& vehicleId) const {
    for (const auto& v : vehicleInventory.vehicles)
        if (v.vehicleId == vehicleId) return true;
    return false;
}

void UserBase::AddVehicleToInventory(const Vehicle* car) {
    if (!car || car->vehicleId.empty() || HasVehicle(car->vehicleId)) return;
    std::vector<std::string> freeStyles;
    for (const auto& style : car->stickers)
        if (style.price == 0) freeStyles.push_back(style.id);
    vehicleInventory.vehicles.emplace_back(car->vehicleId, -1, car->level, std::move(freeStyles));
}

void UserBase::CompleteEvent(const std::string& seasonId, const std::string& eventId) {
    UserEvent* record = nullptr;
    for (auto& e : userEvents)
        if (e.seasonId == seasonId) {
            record = &e;
            break;
        }
    if (!record) record = &userEvents.emplace_back(seasonId);
    record->CompleteEvent(eventId);
    if (careerDB())
        if (Season* season = careerDB()->FindSeason(seasonId)) season->SetEventCompleted(eventId);
    SaveLocalEvents();
}

bool UserBase::HasEventRank(const std::string& eventId, int rank) {
    for (const auto& r : userEventRanks)
        if (r.eventId == eventId && r.rank == rank) return true;
    return false;
}

void UserBase::AddEventRank(const std::string& eventId, int rank) {
    userEventRanks.emplace_back(eventId, rank);
    SaveLocalEventRanks();
}

void UserBase::UpdateStatics(ModeClass, const std::string& track, const GameData& results) {
    statics.UpdateStats(std::nullopt, track, results);
    SaveLocalStatics();
}

// Skeleton: the store follows.
void UserBase::GetLocalFinance() {}
void UserBase::GetLocalOptions() {}
void UserBase::GetLocalProfile() {}
void UserBase::GetLocalDailyRewards() {}
void UserBase::GetLocalVehicleInventory() {}
void UserBase::GetLocalLicenses() {}
void UserBase::GetLocalEvents() {}
void UserBase::GetLocalStatics() {}
void UserBase::GetEventRanks() {}
void UserBase::GetLocalFrees() {}
void UserBase::GetLocalAchievements() {}
void UserBase::GetLocalInvites() {}
bool UserBase::SaveLocalFinance() { return false; }
bool UserBase::SaveLocalOptions() { return false; }
bool UserBase::SaveLocalProfile() { return false; }
bool UserBase::SaveLocalDailyRewards() { return false; }
bool UserBase::SaveLocalVehicleInventory() { return false; }
bool UserBase::SaveLocalLicenses() { return false; }
bool UserBase::SaveLocalEvents() { return false; }
bool UserBase::SaveLocalStatics() { return false; }
bool UserBase::SaveLocalEventRanks() { return false; }
bool UserBase::SaveLocalFrees() { return false; }
bool UserBase::SaveLocalAchievements() { return false; }
bool UserBase::SaveLocalInvites() { return false; }
int64_t UserBase::GetLastServicesSync() const { return 0; }
void UserBase::UpdateLastServicesSync() {}
void UserBase::ResetProfile() {}
void UserBase::GoBackToMenu() {}
bool UserBase::isProfileResetted() const { return false; }
void UserBase::OverrideDunemarkDrift() {}
const Vehicle* UserBase::ConvertDMDVehicle(const std::string& siblingVehicleId) const { return nullptr; }
bool UserBase::UserHasLicense(VehicleClass vehicleClass) const { return false; }
bool UserBase::IsLicenseCompleted(VehicleClass vehicleClass) const { return false; }
UserLicense* UserBase::FindUserLicense(VehicleClass vehicleClass) { return nullptr; }
int UserBase::GetFinishedCourseCount(VehicleClass vehicleClass) const { return 0; }
float UserBase::GetCourseScore(VehicleClass vehicleClass, int index) const { return 0; }
bool UserBase::AllLicensesCompleted() const { return false; }
bool UserBase::AllLicensesGold() const { return false; }
bool UserBase::AllSeasonsCompleted() const { return false; }
bool UserBase::LicenseCoursePassed(VehicleClass vehicleClass, int index, float score, CupType cup, bool wonCup) { return false; }
bool UserBase::HasDailyRewards() const { return false; }
void UserBase::ClaimDailyReward() {}
void UserBase::AddInvite(const std::string& id) {}
void UserBase::RemoveInvite(const std::string& id) {}
void UserBase::AddLocalFreeProduct(const MarketBedava& item) {}
bool UserBase::CanUseFreeProduct(const MarketBedava& item) const { return false; }
void UserBase::RefreshAchievements() {}
void UserBase::WarnSaveFailed(const SaveResult& result) {}
