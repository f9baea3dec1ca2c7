#include "race/LevelManager.h"

// Skeleton: filled in by the race work.
void LevelManager::ModeStarted() {}
void LevelManager::ModeGameOver() {}
void LevelManager::OnFinishTriggered() {}
void LevelManager::OnReplayStateChanged(ReplayState replayState) {}
Routine LevelManager::GameOverEffect(bool success) { co_return; }
void LevelManager::StartAIRecording() {}
void LevelManager::StopAIRecording() {}
void LevelManager::MoveAIs() {}
void LevelManager::HideCup() {}
void LevelManager::PrepareAchievements() {}
