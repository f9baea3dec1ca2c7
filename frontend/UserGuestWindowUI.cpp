/*
 * Copies the display name into the label once, so a later change of name is not picked up here.
 */
#include "frontend/UserGuestWindowUI.h"

#include "engine/ui/TextLabel.h"
#include "race/GameManager.h"

void UserGuestWindowUI::Start() {
    const GameManager* gm = GameManager::Instance;
    if (username && gm && gm->profile) username->setText(gm->profile->display_name);
}
