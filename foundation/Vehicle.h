#pragma once
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/CameraSettings.h"
#include "foundation/PriceType.h"
#include "foundation/ReplayData.h"
#include "foundation/VehicleClass.h"
#include "foundation/VehicleColor.h"
#include "foundation/VehicleSpec.h"
#include "foundation/VehicleStyle.h"

class GameObject;
class SetVehicleStyle;

/// One car of the catalogue. Templates, atlases and materials are referred to by name; the
/// catalogue owns the record and the rest of the game holds pointers to it, never copies.
class Vehicle {
public:
    std::string vehicleId;      // unique key
    std::string DMD_vehicleId;  // the same car's id in the earlier sibling game's saves
    VehicleClass vehicleClass = VehicleClass::Rally2WD;
    std::string brand;
    std::string model;
    int price = 0;
    PriceType priceType = PriceType::Money;
    int stylePrice = 0;
    std::string menuAtlas;
    std::string menuSpriteName;
    std::string playerPrefab;  // the player's car in a race
    std::string garagePrefab;  // the garage scene part loaded with this car
    std::string ghostPrefab;   // the demonstration ghost of licence courses
    CameraSettings cameraSettings;  // the race camera's anchors in this car
    std::string garageObj;     // name of the car's object in the garage
    std::string sceneObj;      // template spawned with the player's car
    Ref<GameObject> garageModel;              // the car's model in the garage while it is open
    Ref<SetVehicleStyle> vehicleStyleScript;  // the car's paint component, repainted in the garage
    std::string defaultMaterial;
    std::string lowMaterial;
    std::vector<VehicleStyle> stickers;  // paint styles; the first is the default
    std::vector<VehicleColor> colors;
    int level = 1;            // base technical level, 1-based, in the class's level table
    int maxUpgradeLevel = 0;  // exclusive bound of the levels used by the upgrade steps
    VehicleSpec defaultSpecs;
    std::vector<VehicleSpec> upgrades;
    VehicleSpec currentSpec;  // the technical level in force; filled by the catalogue
    ReplayData introData;     // no reader

    /// The first paint style for an empty id, else the first style with that id; null when none.
    const VehicleStyle* FindStyle(const std::string& id) const;
};
