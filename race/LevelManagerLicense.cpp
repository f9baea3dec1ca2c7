#include "race/LevelManager.h"

// Skeleton: filled in by the race work.
void LevelManager::LicenseUpdate() {}
void LevelManager::LicenseFixedUpdate() {}
void LevelManager::OnLicenseFinished() {}
void LevelManager::OnLicenseFailed() {}
void LevelManager::CheckBakingState(int wheels) {}
void LevelManager::ResetPlayer() {}
