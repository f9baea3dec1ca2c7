#pragma once
#include <cstdint>
#include <tuple>

#include "engine/save/FieldTable.h"

/// One set of race statistics: drift points and the best time and drift.
struct StatNode {
    float totalDrift = 0;       // sum of drift points
    float bestDrift = 0;        // largest single drift score
    float bestTime = 0;         // best race time in seconds; 0 = none
    int64_t totalDistance = 0;

    /// Adds the drift to the total; it becomes the best only when strictly larger.
    void SetDrift(float drift);
    /// Keeps the shorter time in seconds; a time of 0 is no time and is ignored.
    void SetBestTime(float time);

    static constexpr auto Fields() {
        return std::tuple{MakeField("totalDrift", &StatNode::totalDrift), MakeField("bestDrift", &StatNode::bestDrift),
                          MakeField("bestTime", &StatNode::bestTime),
                          MakeField("totalDistance", &StatNode::totalDistance)};
    }
};
