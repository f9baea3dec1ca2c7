#pragma once
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/save/FieldTable.h"
#include "foundation/ModeClass.h"
#include "foundation/ScoreType.h"
#include "profile/ModeStat.h"
#include "profile/StatNode.h"
#include "profile/TrackStat.h"

class GameData;

/// The player's statistics: per mode class, per track, all time, and the race count.
struct UserStatics {
    std::vector<ModeStat> modeStats;
    std::vector<TrackStat> trackStats;
    StatNode allTimeStats;
    int totalPlayed = 0;

    /// Folds one race (its game time and total drift) into the all-time node, the mode's
    /// statistics when a mode is given (an empty name counts) and the track's when it is named.
    void UpdateStats(const std::optional<std::string>& mode, const std::string& trackName, const GameData& results);
    /// Best time in seconds of the mode class, else of the track (all time for an empty name); 0 = none.
    float GetBestTime(std::optional<ModeClass> mode, const std::string& trackName) const;
    /// Best single drift score of the mode class, else of the track (all time for an empty name).
    float GetBestDrift(std::optional<ModeClass> mode, const std::string& trackName) const;
    /// The stored best for a leaderboard type on a scene: drift or time; 0 for the other types.
    float GetBestScore(ScoreType scoreType, const std::string& sceneName) const;
    /// Adds a driven distance (rounded to a 32-bit integer) to the all-time total.
    void SetTotalDistance(float distance);

    static constexpr auto Fields() {
        return std::tuple{MakeField("modeStats", &UserStatics::modeStats),
                          MakeField("trackStats", &UserStatics::trackStats),
                          MakeField("allTimeStats", &UserStatics::allTimeStats),
                          MakeField("totalPlayed", &UserStatics::totalPlayed)};
    }

private:
    const StatNode* FindNode(std::optional<ModeClass> mode, const std::string& trackName) const;
};
