/*
 * A click calls the game manager's LogoutServer, or does nothing without a manager.
 */
#include "frontend/CancelSyncProfile.h"

#include "race/GameManager.h"

void CancelSyncProfile::OnClick() {
    if (GameManager* gm = GameManager::Instance) gm->LogoutServer();
}
