#pragma once
#include <string>

#include "foundation/ScoreType.h"

/// One platform leaderboard of a track; the game uses androidId only.
struct Leaderboard {
    ScoreType scoreType = ScoreType::Drift;
    int gsId = 0;
    std::string androidId;  // the platform game-services leaderboard id
    std::string iosId;

    const std::string& leaderboardId() const { return androidId; }
};
