#pragma once
#include <string>

#include "engine/core/Behaviour.h"

class VehicleObj;

/// Marks a licence's bonus-car display model and names the car it shows.
class LicenseBonusCar : public Behaviour {
public:
    const VehicleObj* vehicleObj = nullptr;

    /// The display template of a licence's bonus car (the car's id as the licence names it).
    static std::string TemplateName(const std::string& vehicleId) { return "LicenseBonusCar_" + vehicleId; }

    /// "Brand Model", or "" without a vehicle.
    std::string GetVehicleName() const;
    /// The vehicle's id, or "".
    std::string GetVehicleId() const;

    bool takesStepCallbacks() const override { return false; }
};
