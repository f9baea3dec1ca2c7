#pragma once
#include <vector>

#include "foundation/DailyReward.h"

/// The daily rewards in day order; used as designed, without initialisation.
struct DailyRewardsDB {
    std::vector<DailyReward> dailyRewards;
};
