/*
 * A click during the car's refresh is dropped; otherwise the panel shows before OnGamePaused is
 * raised.
 */
#include "race/PauseButton.h"

#include "foundation/Delegates.h"
#include "race/LevelManager.h"

void PauseButton::OnClick() {
    LevelManager* lm = LevelManager::Instance;
    if (lm && lm->Player && lm->Player->isRefreshing) return;
    if (GameObject* p = pausePanel.get()) p->SetActive(true);
    Delegates::OnGamePaused.Raise(true);
}
