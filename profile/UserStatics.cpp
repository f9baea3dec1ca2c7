/*
 * Folds a race's results into up to three statistics nodes (all time, mode, track) and answers
 * best-value queries from them. Updating creates a missing mode or track entry on first use. The
 * queries go through FindNode, which creates nothing, so an absent entry reads as 0.
 */
#include "profile/UserStatics.h"

#include "foundation/Custom.h"
#include "foundation/GameData.h"

void UserStatics::UpdateStats(const std::optional<std::string>& mode, const std::string& trackName,
                              const GameData& results) {
    allTimeStats.SetBestTime(results.gameTime);
    allTimeStats.SetDrift(results.totalDrift);
    if (mode) {
        ModeStat* stat = nullptr;
        for (auto& m : modeStats)
            if (m.mode == *mode) {
                stat = &m;
                break;
            }
        // The pointer comes from the new element itself, because growing the vector can move the
        // older entries; it is used before the list can grow again.
        if (!stat) stat = &modeStats.emplace_back(*mode);
        stat->stats.SetDrift(results.totalDrift);
        stat->stats.SetBestTime(results.gameTime);
    }
    if (!trackName.empty()) {
        TrackStat* stat = nullptr;
        for (auto& t : trackStats)
            if (t.track == trackName) {
                stat = &t;
                break;
            }
        if (!stat) stat = &trackStats.emplace_back(trackName);
        stat->stats.SetDrift(results.totalDrift);
        stat->stats.SetBestTime(results.gameTime);
    }
}

const StatNode* UserStatics::FindNode(std::optional<ModeClass> mode, const std::string& trackName) const {
    if (mode) {
        // An entry is found only if UpdateStats stored it under exactly the name ModeClassName
        // gives.
        const std::string_view name = ModeClassName(*mode);
        for (const auto& m : modeStats)
            if (m.mode == name) return &m.stats;
        return nullptr;  // a mode query never falls back to the track
    }
    if (trackName.empty()) return &allTimeStats;
    for (const auto& t : trackStats)
        if (t.track == trackName) return &t.stats;
    return nullptr;
}

float UserStatics::GetBestTime(std::optional<ModeClass> mode, const std::string& trackName) const {
    const StatNode* node = FindNode(mode, trackName);
    return node ? node->bestTime : 0.0f;
}

float UserStatics::GetBestDrift(std::optional<ModeClass> mode, const std::string& trackName) const {
    const StatNode* node = FindNode(mode, trackName);
    return node ? node->bestDrift : 0.0f;
}

float UserStatics::GetBestScore(ScoreType scoreType, const std::string& sceneName) const {
    switch (scoreType) {
    // Passing no mode forces the track lookup, so an empty scene name yields the all-time best.
    case ScoreType::Drift: return GetBestDrift(std::nullopt, sceneName);
    case ScoreType::TimeTrial: return GetBestTime(std::nullopt, sceneName);
    default: return 0.0f;
    }
}

// Accumulates despite its name: calls with 100 and then 50 raise the total by 150.
void UserStatics::SetTotalDistance(float distance) { allTimeStats.totalDistance += Custom::ToInt32(distance); }
