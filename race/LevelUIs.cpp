#include "race/LevelUIs.h"

void LevelUIs::IngamePanelActive(bool active) {}
void LevelUIs::ShowHideControls(bool show) {}
void LevelUIs::SetCtrlUIs() {}
void LevelUIs::SetPlayingStateUI(bool isPlaying) {}
void LevelUIs::ShowCounter(bool isDemoMode) {}
void LevelUIs::HideGameOver() {}
void LevelUIs::OnGamePaused(bool isPaused) {}
void LevelUIs::PrepareForUnpause() {}
void LevelUIs::InitUI() {}
void LevelUIs::OnCarRefresh(bool longDuration) {}
bool LevelUIs::timeUp() const { return {}; }
void LevelUIs::TimeUp(bool isTimeUp) {}
void LevelUIs::ShowTryAgainPanel() {}
void LevelUIs::ChangeTryAgainPurchaseMode() {}
void LevelUIs::GameOver() {}
void LevelUIs::Exit() {}
void LevelUIs::WrongWay(bool isWrong) {
    if (GameObject* w = wrongWay.get()) w->SetActive(isWrong);
}
void LevelUIs::WarnWrongUser() {}
