#include "profile/UserBase.h"

#include <optional>

#include "foundation/CareerDB.h"
#include "foundation/GameData.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"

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

void UserBase::UpdateStatics(const std::string& track, const GameData& results) {
    statics.UpdateStats(std::nullopt, track, results);
    SaveLocalStatics();
}
