#include "race/LevelManager.h"

// Skeleton: filled in by the race work.
void LevelManager::ExitButton() {}
void LevelManager::ExitAction() {}
void LevelManager::CareerNextButton() {}
void LevelManager::GoCareerNextAction() {}
void LevelManager::ReloadButton() {}
void LevelManager::ReloadLevelAction() {}
void LevelManager::WatchReplayButton() {}
void LevelManager::PauseReplayButton() {}
void LevelManager::UnpauseReplayButton() {}
void LevelManager::ExitReplayButton() {}
void LevelManager::CacheReplayCamPoints() {}
void LevelManager::OnReplayTrigger() {}
void LevelManager::ChangeInputControl(Control control) {}
void LevelManager::ChangeDrivingAssistState(bool state) {
    if (Player) Player->ChandeDrivingAssistState(state);
}
std::string LevelManager::SonEkran() const { return {}; }
std::string LevelManager::EkranDetay() const { return {}; }
void LevelManager::OnApplicationFocus(bool focused) {}
void LevelManager::OnApplicationQuit() {}
