#pragma once
#include <string>
#include <utility>

#include "profile/StatNode.h"

/// The statistics of one track, by its scene name.
struct TrackStat {
    std::string track;
    StatNode stats;

    TrackStat() = default;
    explicit TrackStat(std::string trackName) : track(std::move(trackName)) {}
};
