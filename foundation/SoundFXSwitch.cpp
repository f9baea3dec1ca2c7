/*
 * Loads the sound-effects option into active at start, and reports active after the base class has
 * handled a click or drag.
 */
#include "foundation/SoundFXSwitch.h"

#include "race/GameManager.h"

void SoundFXSwitch::Start() {
    if (const GameManager* gm = GameManager::Instance) active = gm->options.soundFx;
    SetState();
}

void SoundFXSwitch::OnClick() {
    UISwitchButton::OnClick();
    if (GameManager* gm = GameManager::Instance) gm->OnSoundFxStateChanged(active);
}

void SoundFXSwitch::OnDragEnd() {
    UISwitchButton::OnDragEnd();
    if (GameManager* gm = GameManager::Instance) gm->OnSoundFxStateChanged(active);
}
