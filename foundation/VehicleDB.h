#pragma once
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "foundation/Vehicle.h"
#include "foundation/VehicleObj.h"
#include "foundation/VehicleTechnicSpecList.h"

/// The vehicle catalogue: owns every car record and indexes it once at start-up.
class VehicleDB {
public:
    /// The catalogue in catalogue order; an empty slot is a null entry.
    struct VehicleList {
        std::vector<std::unique_ptr<VehicleObj>> userVehicles;
    };

    VehicleList vehicles;
    std::string ghostPrefab;               // the AI opponents' car template
    std::vector<std::string> ghostMeshes;  // body meshes dealt to the AI opponents
    std::vector<Vehicle*> vehicleList;     // built by Init, catalogue order
    std::unordered_map<std::string, Vehicle*> vehiclesById;  // built by Init; first id wins
    std::vector<VehicleTechnicSpecList> vehicleTechnicSpecs;
    bool prepared = false;

    std::vector<std::unique_ptr<VehicleObj>>& userVehicles() { return vehicles.userVehicles; }

    /// Builds vehicleList and vehiclesById and computes each car's specs from its class table.
    void Init();
    /// Once per catalogue: drops empty entries, then does what Init does.
    void Prepare();
    /// Removes the empty entries of the catalogue, keeping the order.
    void RemoveNullObjects();
    /// The level list of the first table of that class, or null.
    const std::vector<VehicleLevelSpec>* FindTechnicSpecs(VehicleClass m_vehicleClass) const;
    /// Makes upgrade step lastUpgradeInd the car's current spec; a negative or unknown step changes nothing.
    void UpdateSpecs(const std::string& vehicleId, int lastUpgradeInd);
    /// Puts every car of the list back on its base spec (no upgrade bought).
    void ResetSpecs();
};
