/*
 * Sets up the content databases once per process and copies lists out of them, giving an empty
 * list where a database is absent.
 */
#include "foundation/GameSettings.h"

#include "engine/platform/Device.h"


std::vector<DailyReward> GameSettings::DailyRewards() const {
    if (!dailyRewardsDB()) return {};
    return dailyRewardsDB()->dailyRewards;
}

std::string GameSettings::bundle() const { return Device::applicationIdentifier(); }

void GameSettings::AssetsInit() {
    if (AssetsInited) return;
    AssetsInited = true;  // set first: a failure below is not retried in this process
    allSettings.assets.Init(leaderboardsId);
}

std::vector<Vehicle*> GameSettings::GetVehicles() {
    if (!vehicleDB()) return {};
    // Runs before the copy, so the returned list is what Prepare leaves in vehicleList.
    vehicleDB()->Prepare();
    return vehicleDB()->vehicleList;
}
