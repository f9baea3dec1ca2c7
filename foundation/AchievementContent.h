#pragma once
#include <memory>

#include <nlohmann/json.hpp>

#include "foundation/AchievementsDB.h"

class CareerDB;

/// Reads achievements.json, the achievement catalogue: each achievement with its platform id,
/// its texts and icon, the mode it is tracked in and its conditions. A bad value throws a
/// ContentError "achievements.json: field: reason". The file is optional: without it the
/// catalogue is empty.
class AchievementContent {
public:
    static constexpr const char* kFile = "achievements.json";

    /// The catalogue of `doc` (null: empty); event conditions name a season of `career`.
    static std::unique_ptr<AchievementsDB> Read(const nlohmann::json& doc, const CareerDB& career);
};
