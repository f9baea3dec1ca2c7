#pragma once
#include <string>
#include <utility>
#include <vector>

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
};

/// The player's garage: the selected vehicle and every owned one.
struct VehicleInventory {
    std::string currentVehicleId;
    std::vector<UserVehicle> vehicles;
};
