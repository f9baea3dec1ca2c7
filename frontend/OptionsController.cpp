/*
 * Forwards enable and disable to the game manager, doing nothing when no manager exists.
 */
#include "frontend/OptionsController.h"

#include "race/GameManager.h"

void OptionsController::OnEnable() {
    if (GameManager* gm = GameManager::Instance) gm->AttachOptionsListeners();
}

void OptionsController::OnDisable() {
    if (GameManager* gm = GameManager::Instance) gm->SaveLocalOptions();
}
