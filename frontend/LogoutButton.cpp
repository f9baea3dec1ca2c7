/*
 * Signing out and announcing it are half a second apart; a second click within that time restarts
 * the delay, so OnLoggedIn is raised once.
 */
#include "frontend/LogoutButton.h"

#include "foundation/Delegates.h"
#include "race/GameManager.h"

void LogoutButton::OnClick() {
    CancelInvoke(kDecide);
    if (GameManager* gm = GameManager::Instance) gm->LogoutService(media);
    Invoke(kDecide, kDecideDelay, &LogoutButton::Decide);
}

void LogoutButton::Decide() { Delegates::OnLoggedIn.Raise(false); }
