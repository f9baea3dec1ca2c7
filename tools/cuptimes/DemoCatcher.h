#pragma once
#include <vector>

#include "foundation/ReplayData.h"
#include "foundation/Snapshot.h"

/// Keeps the samples that the player's recorder takes during a licence course run, and the
/// recorder's clock when the course ended, so that the run can be cut at the finish and stored
/// as the course's demonstration. Watches once per frame from its creation to its destruction.
class DemoCatcher {
public:
    DemoCatcher();
    ~DemoCatcher();
    DemoCatcher(const DemoCatcher&) = delete;
    DemoCatcher& operator=(const DemoCatcher&) = delete;

    /// The run up to the first sample at or after the end of the course (empty when the course
    /// never ended or nothing was recorded).
    ReplayData Run() const;
    /// The recorder's clock when the course ended, s; negative while it has not.
    float endClock() const { return endClock_; }

private:
    void Step();

    int hook_ = 0;
    std::vector<Snapshot> snapshots_;
    std::vector<float> times_;
    float endClock_ = -1;
};
