#pragma once
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/save/FieldTable.h"

/// One vehicle the player owns: its upgrades, level and paint styles.
struct UserVehicle {
    std::string vehicleId;
    int lastUpgradeInd = -1;  // -1: no upgrade bought
    int currentLevel = 1;
    std::vector<std::string> stickers;  // ids of the owned paint styles
    std::string currentStyleId;
    bool licensed = false;  // the player holds the licence of the vehicle's class (derived at load)

    UserVehicle() = default;
    /// Takes the list itself; the first owned style becomes the current one.
    UserVehicle(std::string id, int lastUpgrade, int level, std::vector<std::string> ownedStyles)
        : vehicleId(std::move(id)), lastUpgradeInd(lastUpgrade), currentLevel(level), stickers(std::move(ownedStyles)) {
        if (!stickers.empty()) currentStyleId = stickers.front();
    }

    static constexpr auto Fields() {
        return std::tuple{MakeField("vehicleId", &UserVehicle::vehicleId),
                          MakeField("lastUpgradeInd", &UserVehicle::lastUpgradeInd),
                          MakeField("currentLevel", &UserVehicle::currentLevel),
                          MakeField("stickers", &UserVehicle::stickers),
                          MakeField("currentStyleId", &UserVehicle::currentStyleId),
                          MakeField("licensed", &UserVehicle::licensed)};
    }
};

/// The player's garage: the selected vehicle and every owned one.
struct VehicleInventory {
    std::string currentVehicleId;
    std::vector<UserVehicle> vehicles;

    static constexpr auto Fields() {
        return std::tuple{MakeField("currentVehicleId", &VehicleInventory::currentVehicleId),
                          MakeField("vehicles", &VehicleInventory::vehicles)};
    }
};
