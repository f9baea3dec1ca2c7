/*
 * Handles a click in two steps: the sound plays first, even if a pause is then refused, and after
 * that the button either swaps its two objects or pauses the race.
 */
#include "race/InGameButton.h"

#include "foundation/BackKey.h"
#include "foundation/Delegates.h"
#include "foundation/MenuTree.h"
#include "foundation/PlayUISound.h"
#include "race/LevelManager.h"

void InGameButton::Update() {
    // The test of close comes first, so other buttons never take the key press.
    if (close && BackKey::Take()) OnClick();
}

void InGameButton::OnClick() {
    if (GameObject* s = self.get(); s && !selfTree) selfTree = s->GetComponent<MenuTree>();
    if (GameObject* p = panel.get(); p && !otherTree) otherTree = p->GetComponent<MenuTree>();
    // The flag limits the lookup to one try, even when no sound is found.
    if (!soundLooked_) {
        soundLooked_ = true;
        m_sound = GetComponent<PlayUISound>();
    }
    if (PlayUISound* sound = m_sound.get()) sound->PlayIfCan();
    if (close || operation != Operation::Pause) {
        if (GameObject* p = panel.get()) p->SetActive(true);
        if (GameObject* s = self.get()) s->SetActive(false);
        return;
    }
    const LevelManager* lm = LevelManager::Instance;
    if (!lm || (lm->levelState != LevelState::Started && lm->levelState != LevelState::Ready)) return;
    Delegates::OnGamePaused.Raise(true);
    if (GameObject* p = panel.get()) p->SetActive(true);
}
