#include "race/LevelManager.h"

// Skeleton: filled in by the race work.
void LevelManager::SpawnCheckpoint() {}
void LevelManager::OnCheckpointTriggered() {}
void LevelManager::ArenaUpdate() {}
