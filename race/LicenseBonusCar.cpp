/*
 * Reads the linked vehicle's name and id afresh on each call, so a changed vehicleObj shows at the
 * next call.
 */
#include "race/LicenseBonusCar.h"

#include "foundation/Vehicle.h"
#include "foundation/VehicleObj.h"

std::string LicenseBonusCar::GetVehicleName() const {
    if (!vehicleObj) return {};
    return vehicleObj->vehicle().brand + " " + vehicleObj->vehicle().model;
}

std::string LicenseBonusCar::GetVehicleId() const { return vehicleObj ? vehicleObj->vehicle().vehicleId : std::string(); }
