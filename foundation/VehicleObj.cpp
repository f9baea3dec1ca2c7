#include "foundation/VehicleObj.h"

#include "engine/core/Log.h"

void VehicleObj::InitializeSpecs(const std::vector<VehicleLevelSpec>* vehicleLevels) {
    Vehicle& v = vehicle();
    // Upgrade step j takes class level (level + j + 1), 1-based; a step or level that is missing
    // is reported and skipped so the remaining steps still get their values.
    if (!v.upgrades.empty()) {
        size_t j = 0;
        for (int i = v.level; i < v.maxUpgradeLevel; ++i, ++j) {
            bool ok = vehicleLevels && i >= 0 && static_cast<size_t>(i) < vehicleLevels->size() &&
                      j < v.upgrades.size();
            if (!ok) {
                Log::Info(v.vehicleId + " hata");
                continue;
            }
            v.upgrades[j].technicSpec.Clone((*vehicleLevels)[static_cast<size_t>(i)]);
        }
    }
    int base = v.level - 1;
    if (vehicleLevels && base >= 0 && static_cast<size_t>(base) < vehicleLevels->size())
        v.defaultSpecs.technicSpec.Clone((*vehicleLevels)[static_cast<size_t>(base)]);
    else
        Log::Info(v.vehicleId + " " + std::to_string(v.level));
    v.currentSpec.Clone(v.defaultSpecs);
}
