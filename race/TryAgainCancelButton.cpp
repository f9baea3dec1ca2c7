/*
 * Ends a timed-out race on the first press by moving the level to GameOver.
 */
#include "race/TryAgainCancelButton.h"

#include "race/LevelManager.h"

void TryAgainCancelButton::OnClick() {
    LevelManager* lm = LevelManager::Instance;
    if (used_ || !lm || lm->levelState != LevelState::Timeout) return;
    used_ = true;
    lm->ChangeLevelState(LevelState::GameOver);
}
