#include "race/OptionsButton.h"

#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "race/LevelManager.h"

void OptionsButton::OnClick() {
    Time::setTimeScale(1);
    if (GameObject* p = pausePanel.get()) p->SetActive(false);
    if (GameObject* p = optionsPanel.get()) p->SetActive(true);
    const LevelManager* lm = LevelManager::Instance;
    Timing::KillCoroutines(freeze_);
    freeze_ = Timing::RunCoroutine(WaitForOneFrame(lm ? lm->pauseGeneration : 0), this);
}

Routine OptionsButton::WaitForOneFrame(int pauseGeneration) {
    co_await WaitFrames{kRunFrames};
    // Every pause and resume moves the generation on: a race resumed (or paused anew) since the
    // click is not ours to freeze.
    const LevelManager* lm = LevelManager::Instance;
    if (!lm || lm->pauseGeneration != pauseGeneration) co_return;
    if (Time::timeScale() == 1.0f) Time::setTimeScale(0);
}
