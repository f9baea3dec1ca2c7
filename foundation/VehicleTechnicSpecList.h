#pragma once
#include <vector>

#include "foundation/VehicleClass.h"
#include "foundation/VehicleLevelSpec.h"

/// The technical levels of one vehicle class, level 1 first.
struct VehicleTechnicSpecList {
    VehicleClass vehicleClass = VehicleClass::Rally2WD;
    std::vector<VehicleLevelSpec> levels;
};
