#include "race/GameManager.h"

#include "foundation/CareerDB.h"
#include "foundation/CareerEvent.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/Season.h"
#include "foundation/Track.h"
#include "foundation/TrackDB.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"

void GameManager::UpdateMoney(int amount, PriceType type, Operation operation) {
    int* balance = type == PriceType::Gold ? &finance.gold : type == PriceType::Money ? &finance.money : nullptr;
    if (balance) {
        switch (operation) {
        case Operation::Add: *balance += amount; break;
        case Operation::Sub: *balance -= amount; break;
        case Operation::Equal: *balance = amount; break;
        }
    }
    SaveLocalFinance();
    if (Delegates::OnFinanceChanged.HasSubscribers()) Delegates::OnFinanceChanged.Raise(type);
}

const UserVehicle* GameManager::GetUserVehicleById(const std::string& vehicleId) const {
    for (const auto& v : vehicleInventory.vehicles)
        if (v.vehicleId == vehicleId) return &v;
    return nullptr;
}

const UserVehicle* GameManager::GetUserCurrentVehicle() const {
    return GetUserVehicleById(vehicleInventory.currentVehicleId);
}

const Vehicle* GameManager::GetVehicleById(const std::string& vehicleId) const {
    if (VehicleDB* db = vehicleDB()) {
        auto it = db->vehiclesById.find(vehicleId);
        if (it != db->vehiclesById.end()) return it->second;
    }
    Custom::DebugLog("Şu araba veritabanında bulunamadı: " + vehicleId, Custom::DebugType::None);
    return nullptr;
}

const Vehicle* GameManager::GetUserCurrentVehicleDetails() const {
    return GetVehicleById(vehicleInventory.currentVehicleId);
}

void GameManager::CompleteCurrentEvent() {
    if (!careerDB()) return;
    Season* season = careerDB()->FindSeason(currentSeasonId());
    if (!season || season->GetCompleted()) return;
    CareerEvent* event = season->FindEvent(currentEventId());
    if (event && !event->completed) CompleteEvent(currentSeasonId(), currentEventId());
}

Track* GameManager::FindTrackByName(const std::string& sceneName) const {
    if (!trackDB()) return nullptr;
    auto it = TracksByName().find(sceneName);
    return it == TracksByName().end() ? nullptr : it->second;
}

UserVehicle* GameManager::GetUserVehicleById(const std::string& vehicleId) {
    for (auto& v : vehicleInventory.vehicles)
        if (v.vehicleId == vehicleId) return &v;
    return nullptr;
}

int GameManager::GetUserVehicleLastUpgradeInd(const std::string& vehicleId) const { return 0; }
int GameManager::GetUserVehicleLastUpgradeLevel(const std::string& vehicleId) const { return 0; }
bool GameManager::HasVehicleSticker(const std::string& vehicleId, const std::string& id) const { return false; }
bool GameManager::HasVehicleStyle(const std::string& vehicleId, const std::string& id) const { return false; }
std::string GameManager::FindFreeVehicleColor(const std::string& vehicleId) const { return {}; }
const Vehicle* GameManager::GetVehicleByInd(int index) const { return nullptr; }
int GameManager::VehicleCount() const { return 0; }
const Vehicle* GameManager::GetDefaultVehicle() const { return nullptr; }
void GameManager::SetVehicleIcon(const std::string& vehicle_id, Sprite* sprite) const {}
bool GameManager::UnlockVehicle(const Vehicle* car) { return false; }
bool GameManager::UpgradeVehicle(const std::string& vehicleId, int lastUpgradeInd, int price, PriceType priceType) { return false; }
void GameManager::UpgradeVehiclePromo(const std::string& vehicleId, int lastUpgradeInd) {}
void GameManager::UnlockPromoVehicle(const Vehicle* car) {}
void GameManager::UnlockBonusVehicle(const Vehicle* car) {}
void GameManager::SelectVehicle(const std::string& vehicleId, const std::string& styleId) {}
void GameManager::SetVehiclePaintStyle(const std::string& vehicleId, const std::string& styleId) {}
bool GameManager::BuyVehiclePaintStyle(const std::string& styleId, int price, PriceType priceType, const std::string& vehicleId) { return false; }
std::string GameManager::GetCareerProgress() const { return {}; }
Season* GameManager::GetPrevSeason(const Season* s) const { return nullptr; }
bool GameManager::HasAnyLicense() const { return false; }
License* GameManager::GetPrevLicense(const License* l) const { return nullptr; }
int GameManager::WaitingLCoursesCount() const { return 0; }
LicenseCourse* GameManager::FindNextCourse(License* m_license) const { return nullptr; }
bool GameManager::CompleteCurrentCourse(float m_score, CupType m_cup, bool m_wonCup) { return false; }
bool GameManager::SetNextCourse() { return false; }
