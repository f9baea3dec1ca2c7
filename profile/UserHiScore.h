#pragma once
#include <cstdint>
#include <string>
#include <tuple>

#include "engine/save/FieldTable.h"
#include "foundation/ScoreType.h"

/// A stored high score of one scene and score type.
struct UserHiScore {
    std::string sceneName;
    ScoreType scoreType = ScoreType::Drift;
    int64_t score = 0;

    static constexpr auto Fields() {
        return std::tuple{MakeField("sceneName", &UserHiScore::sceneName),
                          MakeField("scoreType", &UserHiScore::scoreType), MakeField("score", &UserHiScore::score)};
    }
};
