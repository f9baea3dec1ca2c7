/*
 * Switches between the user and guest windows by the client id, on each enable and on each login
 * event. The subscription lasts only from enable to disable.
 */
#include "frontend/UserProfileMainUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Delegates.h"
#include "race/GameManager.h"

void UserProfileMainUI::OnEnable() {
    // The grid is looked up before Decide, which repositions it.
    grid = GetComponentInChildren<GridLayout>(true);
    Delegates::OnLoggedIn.Subscribe(this, &UserProfileMainUI::OnLoggedIn);
    Decide();
}

void UserProfileMainUI::OnDisable() { Delegates::OnLoggedIn.Unsubscribe(this, &UserProfileMainUI::OnLoggedIn); }

void UserProfileMainUI::Decide() {
    if (userInfoWindow) userInfoWindow->SetActive(false);
    if (guestInfoWindow) guestInfoWindow->SetActive(false);
    const GameManager* gm = GameManager::Instance;
    // A missing game manager counts as a guest.
    const bool user = gm && gm->clientId() != 0;
    if (GameObject* shown = user ? userInfoWindow.get() : guestInfoWindow.get()) shown->SetActive(true);
    if (grid) grid->Reposition();
}

void UserProfileMainUI::OnLoggedIn(bool) { Decide(); }

void UserProfileMainUI::RefreshFriends() {
    if (!friendsWindow) return;
    // Switching off first matters: activating a window that is already active would not run its
    // enable step again.
    friendsWindow->SetActive(false);
    friendsWindow->SetActive(true);
}
