#pragma once
#include <string>

#include "engine/core/Color.h"
#include "foundation/DailyRewardType.h"

/// One day's reward.
struct DailyReward {
    DailyRewardType rewardType = DailyRewardType::Coin;
    std::string vehicleId;  // for a car reward
    int coin = 0;           // for a coin reward
    std::string atlas;
    std::string spritename;
    Color titleColor = Color::black();
};
