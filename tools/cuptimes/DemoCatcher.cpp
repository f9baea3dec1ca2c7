/*
 * Copies the player's recording frame by frame during a course and hands back a version cut at the
 * finish. Step adds just the samples that are new since the last frame and notes the clock when
 * the course is over; Run then builds its result from this copy alone.
 */
#include "tools/cuptimes/DemoCatcher.h"

#include <memory>

#include "engine/core/Engine.h"
#include "race/LevelManager.h"
#include "vehicles/replay/ObjectRecorder.h"

DemoCatcher::DemoCatcher() { hook_ = Engine::Get().AddHook(EnginePhase::PreUpdate, [this] { Step(); }); }

DemoCatcher::~DemoCatcher() { Engine::Get().RemoveHook(hook_); }

void DemoCatcher::Step() {
    LevelManager* lm = LevelManager::Instance;
    ObjectRecorder* recorder = lm && lm->Player ? lm->Player->recorder.get() : nullptr;
    if (!recorder) return;
    // The recorder only appends while it runs; a new recording starts the copy again.
    if (recorder->times.size() < times_.size()) {
        snapshots_.clear();
        times_.clear();
    }
    for (size_t i = times_.size(); i < recorder->times.size(); ++i) {
        snapshots_.push_back(recorder->snapshots[i]);
        times_.push_back(recorder->times[i]);
    }
    // Set once: later frames find it no longer negative and keep the first clock.
    if (endClock_ < 0 && lm->levelState == LevelState::GameOver && recorder->isRecording) endClock_ = recorder->myTime;
}

ReplayData DemoCatcher::Run() const {
    auto snapshots = std::make_shared<std::vector<Snapshot>>();
    auto times = std::make_shared<std::vector<float>>();
    // With an end clock of 12.3 and samples at 12.2, 12.4 and 12.6, the last one kept is 12.4.
    if (endClock_ >= 0)
        for (size_t i = 0; i < times_.size(); ++i) {
            snapshots->push_back(snapshots_[i]);
            times->push_back(times_[i]);
            if (times_[i] >= endClock_) break;  // the car has crossed the line or stopped in the box
        }
    return ReplayData(std::move(snapshots), std::move(times));
}
