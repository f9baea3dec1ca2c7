/*
 * Puts the reset behind a confirmation pop-up, looking up the game manager only once the player
 * confirms.
 */
#include "frontend/ResetProfile.h"

#include "frontend/PopUpMsg.h"
#include "race/GameManager.h"

void ResetProfile::OnClick() {
    if (!PopUpMsg::Instance) return;
    PopUpMsg::Instance->Message(
        kTitle, kText, "",
        [] {
            if (GameManager::Instance) GameManager::Instance->ResetProfile();
        },
        nullptr, true, "Reset", "Cancel", false);
}
