#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "foundation/ContentCatalogues.h"
#include "foundation/DailyRewardsDB.h"

/// Reads dailyRewards.json, the rewards offered day by day (coins, or a car of vehicles.json).
/// A bad value throws a ContentError "dailyRewards.json: field: reason". The file is optional:
/// without it the list is empty and no reward is offered.
class DailyRewardContent {
public:
    static constexpr const char* kFile = "dailyRewards.json";

    /// The rewards of `doc` in day order (null: none); car rewards name a car of `cat`.
    static std::unique_ptr<DailyRewardsDB> Read(const nlohmann::json& doc, const ContentCatalogues& cat);
};
