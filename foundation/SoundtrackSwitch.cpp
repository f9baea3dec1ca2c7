/*
 * Copies the music option into active before SetState, and reports active only after the base
 * class has handled the click or drag.
 */
#include "foundation/SoundtrackSwitch.h"

#include "race/GameManager.h"

void SoundtrackSwitch::Start() {
    if (const GameManager* gm = GameManager::Instance) active = gm->options.music;
    SetState();
}

void SoundtrackSwitch::OnClick() {
    UISwitchButton::OnClick();
    if (GameManager* gm = GameManager::Instance) gm->OnSoundtrackStateChanged(active);
}

void SoundtrackSwitch::OnDragEnd() {
    UISwitchButton::OnDragEnd();
    if (GameManager* gm = GameManager::Instance) gm->OnSoundtrackStateChanged(active);
}
