#include "race/LevelManager.h"

#include "race/GameManager.h"

// Skeleton: filled in by the race work.
void LevelManager::PrepareGameForMode() {}
void LevelManager::SpawnPlayer() {}
void LevelManager::FindPlayer() {}
void LevelManager::CacheSpawnpoints() {}
void LevelManager::CacheArenaCheckSpawnpoints() {}
void LevelManager::SpawnAIs() {}
void LevelManager::PrepareCameraWithSettings() {}
void LevelManager::SubscribeRacer(IRacer* racer) {}
void LevelManager::PrepareGameData() {}
void LevelManager::SetAssistState() {}
void LevelManager::GameReady() {}
AIComponent* LevelManager::FindAIComponent(const VehicleComponent* comp) const { return {}; }
AIComponent* LevelManager::FindAIComponent(const GameObject* go) const { return {}; }
ModeClass LevelManager::CurrentGameMode() const {
    return GameManager::Instance ? GameManager::Instance->currentGameMode() : ModeClass::None;
}
std::vector<Ref<Transform>>* LevelManager::Spawnpoints() { return {}; }
const Vehicle* LevelManager::VehicleData() const { return {}; }
VehicleController* LevelManager::Car() const { return {}; }
Transform* LevelManager::CarTransform() const { return {}; }
bool LevelManager::IsDrifting() const { return {}; }
bool LevelManager::driftFailed() const { return {}; }
Cup3D* LevelManager::Cup() { return {}; }
MissionType LevelManager::Mission() const { return {}; }
float LevelManager::TargetScore() const { return {}; }
float LevelManager::GoldScore() const { return {}; }
float LevelManager::SilverScore() const { return {}; }
float LevelManager::BronzeScore() const { return {}; }
float LevelManager::CountDownTimerStartVal() const { return {}; }
int LevelManager::CountDownTimer() const { return {}; }
void LevelManager::Awake() { Instance = this; }
void LevelManager::OnEnable() {}
void LevelManager::OnDisable() {}
void LevelManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}
int LevelManager::executionOrder() const { return {}; }
