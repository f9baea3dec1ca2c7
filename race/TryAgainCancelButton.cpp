#include "race/TryAgainCancelButton.h"

#include "race/LevelManager.h"

void TryAgainCancelButton::OnClick() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || lm->levelState == LevelState::Started) return;
    lm->ChangeLevelState(LevelState::GameOver);
}
