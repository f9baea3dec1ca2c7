/*
 * Each enable calls the game manager's Reset, if there is a manager.
 */
#include "frontend/CreateModeNodes.h"

#include "race/GameManager.h"

void CreateModeNodes::OnEnable() {
    if (GameManager* gm = GameManager::Instance) gm->Reset();
}
