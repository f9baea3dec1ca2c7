/*
 * Turns a click into a window change: OnClick starts Press, which locks the button, plays the
 * press on a tile, hands window to the MenuManager and unlocks after a rest.
 */
#include "foundation/MenuButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScaleAnimation.h"
#include "foundation/MenuNode.h"
#include "foundation/MenuTree.h"
#include "foundation/WindowUI.h"
#include "frontend/MenuManager.h"

void MenuButton::Awake() {
    if (WindowUI* holder = windowUI.get()) {
        window = holder->window;
        // A window's own record names the window itself when the scene left its tree empty.
        if (!window.menuTree)
            if (auto* tree = dynamic_cast<MenuTree*>(holder)) window.menuTree = tree;
    }
    // The nearest match wins: the object itself, then its children, inactive ones included, then
    // its parents.
    MenuNode* tile = gameObject()->GetComponent<MenuNode>();
    if (!tile) tile = gameObject()->GetComponentInChildren<MenuNode>(true);
    if (!tile) tile = gameObject()->GetComponentInParent<MenuNode>();
    node = tile;
}

// Clears a lock left by a press that did not reach its end.
void MenuButton::OnEnable() { isInteractible = true; }

void MenuButton::OnClick() {
    if (!isInteractible || !gameObject()->activeInHierarchy()) return;
    StartCoroutine(Press());
}

Routine MenuButton::Press() {
    isInteractible = false;
    Ref<MenuNode> tile = node;
    if (tile) {
        ScaleAnimation::Begin(gameObject(), kPressTime, Vector3{kPressScale, kPressScale, kPressScale})->ignoreTimeScale = true;
        co_await WaitForSecondsRealtime{kPressWait};
    }
    if (window.menuTree || window.objsToActive)
        if (MenuManager* menu = MenuManager::Instance) menu->OnMenuButtonClicked(window, tile.get());
    // With a tile the lock lasts 0.3 + 0.25 = 0.55 s in all, without one 0.25 s.
    co_await WaitForSecondsRealtime{kLockSeconds};
    isInteractible = true;
}
