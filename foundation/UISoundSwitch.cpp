#include "foundation/UISoundSwitch.h"

#include "race/GameManager.h"

void UISoundSwitch::Start() {
    if (const GameManager* gm = GameManager::Instance) active = gm->options.uiSound;
    SetState();
}

void UISoundSwitch::OnClick() {
    UISwitchButton::OnClick();  // the sound asks the option before it changes
    if (GameManager* gm = GameManager::Instance) gm->OnUISoundChanged(active);
}
