/*
 * Finds the back button when the window wakes and passes clicks on to it. Click unlocks the button
 * first, while ClickBackButton leaves a lock in place.
 */
#include "foundation/UIMenu.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Timing.h"
#include "foundation/MenuGoBackButton.h"

void UIMenu::Awake() {
    backButton = gameObject()->GetComponentInChildren<MenuGoBackButton>(true);
    // The button wakes after its window and its enabling unlocks it: a timed lock outlasts that.
    if (backButton) backButton->LockFor(kWakeLockSeconds);
}

void UIMenu::SetBackButtonInteractible(bool v) {
    if (backButton) backButton->interactible = v;
}

void UIMenu::Click() {
    if (!backButton) return;
    backButton->Unlock();
    backButton->OnClick();
}

void UIMenu::ClickBackButton(float delay) {
    if (!backButton) return;
    // Only the sign of delay counts: 0.1 and 3 both wait kDelayedClickSeconds.
    if (delay <= 0) {
        backButton->OnClick();
        return;
    }
    // The button is looked up through the Ref when the call fires, and a null result skips the
    // click.
    Ref<MenuGoBackButton> button(backButton);
    Timing::CallDelayedRealtime(kDelayedClickSeconds, [button] {
        if (MenuGoBackButton* b = button.get()) b->OnClick();
    }, this);
}
