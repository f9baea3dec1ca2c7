#pragma once
#include <string>
#include <tuple>
#include <utility>

#include "engine/save/FieldTable.h"
#include "profile/StatNode.h"

/// The statistics of one track, by its scene name.
struct TrackStat {
    std::string track;
    StatNode stats;

    TrackStat() = default;
    explicit TrackStat(std::string trackName) : track(std::move(trackName)) {}

    static constexpr auto Fields() {
        return std::tuple{MakeField("track", &TrackStat::track), MakeField("stats", &TrackStat::stats)};
    }
};
