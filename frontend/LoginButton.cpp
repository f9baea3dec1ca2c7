/*
 * Clicks go to the game manager, and its loginInProgress flag is polled every frame to enable or
 * disable the button. No login state is kept here, so a login started elsewhere blocks this button
 * too.
 */
#include "frontend/LoginButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "race/GameManager.h"

Button* LoginButton::button() {
    if (!m_button) m_button = GetComponent<Button>();
    return m_button;
}

void LoginButton::OnEnable() {
    GameManager* gm = GameManager::Instance;
    // Only the game-services button hides itself; those of other services stay visible whatever
    // the sign-in state.
    if (!gm || service != SocialMediaName::GameServices || !gm->IsGsLoggedIn()) return;
    gm->SaveLocalOptions();
    gameObject()->SetActive(false);
}

void LoginButton::LateUpdate() {
    const GameManager* gm = GameManager::Instance;
    Button* b = button();
    if (!gm || !b) return;
    // Only a change touches the button, so its tint is not restarted every frame.
    const bool free = !gm->loginInProgress;
    if (b->isEnabled() != free) b->setIsEnabled(free);
}

void LoginButton::OnClick() {
    // The check belongs to clicks alone: calling Login directly skips it.
    if (isActiveAndEnabled()) Login();
}

void LoginButton::Login() {
    if (GameManager* gm = GameManager::Instance) gm->Login(service);
}
