#include "race/LevelManager.h"

// Skeleton: filled in by the race work.
void LevelManager::ChangeLevelState(LevelState state) {}
void LevelManager::OnPaused(bool pause) {}
void LevelManager::Ranking() {}
void LevelManager::DriftEnded() {}
void LevelManager::DriftFailed() {}
void LevelManager::Drifting() {}
void LevelManager::CacheSigns() {}
void LevelManager::OnSignTriggered(SignType sign, int currentInd) {}
Routine LevelManager::ShowSigns() { co_return; }
void LevelManager::OnRewardedLoadFinish(bool ready) {}
void LevelManager::Update() {}
void LevelManager::FixedUpdate() {}
void LevelManager::CareerUpdate() {}
void LevelManager::TrainingUpdate() {}
void LevelManager::DriftChainStep() {}
