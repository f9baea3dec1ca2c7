/*
 * Indexes the owned car records and switches the spec each car has in force. Prepare runs once and
 * calls Init, which computes the specs and fills the list and the map; UpdateSpecs and ResetSpecs
 * then work through these. Both hold raw pointers into records owned by vehicles, so removing a
 * record later requires another Init.
 */
#include "foundation/VehicleDB.h"

#include <algorithm>

#include "engine/core/Log.h"

void VehicleDB::Init() {
    // Cleared first so that a repeated Init leaves no duplicates or stale pointers.
    vehiclesById.clear();
    vehicleList.clear();
    for (auto& obj : vehicles.userVehicles) {
        // The content loader refuses empty entries; one set up in code is skipped, not dereferenced.
        if (!obj) continue;
        Vehicle& v = obj->vehicle();
        // Also puts currentSpec back on the base spec, so UpdateSpecs has to come after Init.
        obj->InitializeSpecs(FindTechnicSpecs(v.vehicleClass));
        vehicleList.push_back(&v);
        // emplace keeps an existing entry: a car with a duplicate id is in vehicleList but cannot
        // be found by id.
        vehiclesById.emplace(v.vehicleId, &v);
    }
}

void VehicleDB::Prepare() {
    if (prepared) return;
    prepared = true;
    RemoveNullObjects();
    Init();
}

void VehicleDB::RemoveNullObjects() {
    auto& list = vehicles.userVehicles;
    list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
}

const std::vector<VehicleLevelSpec>* VehicleDB::FindTechnicSpecs(VehicleClass m_vehicleClass) const {
    for (const VehicleTechnicSpecList& table : vehicleTechnicSpecs)
        if (table.vehicleClass == m_vehicleClass) return &table.levels;
    return nullptr;
}

void VehicleDB::UpdateSpecs(const std::string& vehicleId, int lastUpgradeInd) {
    auto it = vehiclesById.find(vehicleId);
    if (it == vehiclesById.end()) {
        Log::Error("UpdateSpecs: unknown vehicle id " + vehicleId);
        return;
    }
    Vehicle& v = *it->second;
    // With 3 upgrades, 0 to 2 select a step; -1 or 3 keeps the current spec and does not return to
    // the base one.
    if (lastUpgradeInd >= 0 && static_cast<size_t>(lastUpgradeInd) < v.upgrades.size())
        v.currentSpec.Clone(v.upgrades[static_cast<size_t>(lastUpgradeInd)]);
}

void VehicleDB::ResetSpecs() {
    for (Vehicle* v : vehicleList)
        if (v) v->currentSpec.Clone(v->defaultSpecs);
}
