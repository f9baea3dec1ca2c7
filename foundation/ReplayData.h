#pragma once
#include <memory>
#include <utility>
#include <vector>

#include "foundation/Snapshot.h"

/// One recorded run: samples and their times in seconds since the start. Copying the value shares
/// the two lists (as the licence course and the mode object do); DeepCopy makes new lists.
struct ReplayData {
    std::shared_ptr<std::vector<Snapshot>> snapshots;
    std::shared_ptr<std::vector<float>> times;

    ReplayData() = default;
    /// Keeps the given lists (shares them).
    ReplayData(std::shared_ptr<std::vector<Snapshot>> s, std::shared_ptr<std::vector<float>> t)
        : snapshots(std::move(s)), times(std::move(t)) {}

    /// A run with new lists holding copies of the other's samples and times.
    static ReplayData DeepCopy(const ReplayData& other) {
        return ReplayData(
            std::make_shared<std::vector<Snapshot>>(other.snapshots ? *other.snapshots : std::vector<Snapshot>{}),
            std::make_shared<std::vector<float>>(other.times ? *other.times : std::vector<float>{}));
    }

    /// True when the run holds at least one sample.
    bool exists() const { return snapshots && !snapshots->empty(); }
};
