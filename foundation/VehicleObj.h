#pragma once
#include <string>
#include <vector>

#include "foundation/VehicleLevelSpec.h"
#include "foundation/VehicleSettings.h"

/// One catalogue asset of a car: list icon, wheel template and the vehicle record.
class VehicleObj {
public:
    std::string mAtlas;
    std::string mSpriteName;
    std::string wheels;  // name of the car's wheel settings in the car template
    VehicleSettings vehicleSettinngs;

    Vehicle& vehicle() { return vehicleSettinngs.vehicle; }
    const Vehicle& vehicle() const { return vehicleSettinngs.vehicle; }
    CameraSettings& cameraSettings() { return vehicleSettinngs.vehicle.cameraSettings; }
    const CameraSettings& cameraSettings() const { return vehicleSettinngs.vehicle.cameraSettings; }

    /// Fills the vehicle's base spec and upgrade steps from its class's level list (null: none);
    /// missing levels or steps are logged and keep their designer values.
    void InitializeSpecs(const std::vector<VehicleLevelSpec>* vehicleLevels);
};
