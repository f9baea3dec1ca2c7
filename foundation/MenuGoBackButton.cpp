/*
 * Feeds clicks and the back key into one path, OnClick, which steps the MenuManager back and then
 * rests. Two locks work together: the interactible flag, lifted by a delayed call, and the
 * deadline lockedUntil_.
 */
#include "foundation/MenuGoBackButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "foundation/BackKey.h"
#include "foundation/MenuTree.h"
#include "frontend/MenuManager.h"

void MenuGoBackButton::Update() {
    // A window on its way out does not listen: the key belongs to the one that opens.
    if (MenuTree* tree = gameObject()->GetComponentInParent<MenuTree>(); tree && tree->isClosing()) return;
    // The key is taken even while the button is locked, so such a press is used up without a step.
    if (BackKey::Take()) OnClick();
}

bool MenuGoBackButton::acceptsClicks() const { return interactible && Time::unscaledTime() >= lockedUntil_; }

void MenuGoBackButton::OnClick() {
    if (!acceptsClicks()) return;
    interactible = false;
    if (MenuManager* menu = MenuManager::Instance) menu->GoBack(true);
    Ref<MenuGoBackButton> self(this);
    Timing::CallDelayedRealtime(kRelockSeconds, [self] {
        if (MenuGoBackButton* b = self.get()) b->interactible = true;
    }, this);
}

void MenuGoBackButton::LockFor(float seconds) {
    interactible = false;
    // The deadline holds even if an earlier click's delayed call sets interactible first: click at
    // 10.0, LockFor(2) at 10.2, flag back at 10.5, clicks from 12.2.
    lockedUntil_ = Time::unscaledTime() + seconds;
    Ref<MenuGoBackButton> self(this);
    Timing::CallDelayedRealtime(seconds, [self] {
        if (MenuGoBackButton* b = self.get()) b->interactible = true;
    }, this);
}

void MenuGoBackButton::Unlock() {
    interactible = true;
    lockedUntil_ = 0;
}

void MenuGoBackButton::OnEnable() { interactible = true; }
void MenuGoBackButton::OnDisable() { interactible = true; }
