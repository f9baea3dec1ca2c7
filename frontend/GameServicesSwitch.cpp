/*
 * Keeps an options switch in step with the game-services sign-in. A click asks GameManager to sign
 * in or out, while the display changes through the OnServiceLoggedIn event. That event is heard
 * only between OnEnable and OnDisable, so OnEnable reads the current state itself.
 */
#include "frontend/GameServicesSwitch.h"

#include "foundation/Delegates.h"
#include "race/GameManager.h"

void GameServicesSwitch::OnEnable() {
    Delegates::OnServiceLoggedIn.Subscribe(this, &GameServicesSwitch::OnServiceLoggedIn);
    const GameManager* gm = GameManager::Instance;
    active = gm && gm->IsGsLoggedIn();
    SetState();
}

void GameServicesSwitch::OnDisable() {
    Delegates::OnServiceLoggedIn.Unsubscribe(this, &GameServicesSwitch::OnServiceLoggedIn);
}

void GameServicesSwitch::OnClick() {
    GameManager* gm = GameManager::Instance;
    if (!gm) return;
    if (gm->IsGsLoggedIn()) {
        // Shown off first, so the switch answers the tap before the services do.
        Delegates::OnServiceLoggedIn.Raise(SocialMediaName::GameServices, false);
        gm->LogoutService(SocialMediaName::GameServices);
    } else {
        gm->Login(SocialMediaName::GameServices);
    }
}

void GameServicesSwitch::OnServiceLoggedIn(SocialMediaName media, bool isLoggedIn) {
    if (media != SocialMediaName::GameServices) return;
    // The base click flips active, so it is preset to the opposite: a sign-in sets false here and
    // the click turns it on.
    active = !isLoggedIn;
    UISwitchButton::OnClick();
}
