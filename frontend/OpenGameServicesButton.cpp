#include "frontend/OpenGameServicesButton.h"

#include "engine/core/Timing.h"
#include "engine/ui/Button.h"
#include "foundation/Delegates.h"
#include "race/GameManager.h"

void OpenGameServicesButton::OnClick() {
    Delegates::OnSomethingLoading.Raise(true, kConnectingText, "", kOverlayAlpha, true, kOverlayHideDelay);
    // Each click keeps its own handle: the callbacks of an earlier click never touch a later
    // button, and none touches a destroyed one.
    const Ref<Button> button = GetComponent<Button>();
    if (button) button->setIsEnabled(false);
    if (GameManager* gm = GameManager::Instance)
        if (GSObject* services = gm->gameServices())
            services->LoginAndShowLeaderboard("", [button](auto) { Restore(button, false); });
    // On the scene-independent scheduler, so a window that closes meanwhile does not stop it.
    Timing::CallDelayed(kFallbackDelay, [button] { Restore(button, true); });
}

void OpenGameServicesButton::Restore(const Ref<Button>& button, bool onlyWhenDisabled) {
    if (Button* b = button.get())
        if (!onlyWhenDisabled || !b->isEnabled()) b->setIsEnabled(true);
    Delegates::OnSomethingLoading.Raise(false, "", "", 1.0f, true, kOverlayHideDelay);
}
