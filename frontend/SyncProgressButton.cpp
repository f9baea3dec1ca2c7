/*
 * Sets the button's state from the login first and the age of the last upload second; without a
 * button or game manager the state stays as it was.
 */
#include "frontend/SyncProgressButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "foundation/Custom.h"
#include "race/GameManager.h"

void SyncProgressButton::Refresh() {
    Button* button = GetComponent<Button>();
    GameManager* gm = GameManager::Instance;
    if (!button || !gm) return;
    if (!gm->IsServerLoggedIn()) button->setIsEnabled(false);
    else button->setIsEnabled(Custom::IsPassTime(gm->profile->last_sync, kSyncInterval));
}
