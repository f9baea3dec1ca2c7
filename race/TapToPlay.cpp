/*
 * Enabling the panel prepares the level for unpausing; a tap hides it, then announces the resume.
 */
#include "race/TapToPlay.h"

#include "foundation/Delegates.h"
#include "race/LevelManager.h"

void TapToPlay::OnEnable() {
    if (LevelManager* lm = LevelManager::Instance) lm->PrepareForUnpause();
}

void TapToPlay::OnClick() {
    if (GameObject* p = tapToPlayPanel.get()) p->SetActive(false);
    Delegates::OnGamePaused.Raise(false);
}
