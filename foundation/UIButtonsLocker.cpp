/*
 * Listens to the global click while enabled and disables its buttons when the clicked object lies
 * under its own transform. Enabling collects the buttons afresh and enables them, so a lock from
 * before does not carry over.
 */
#include "foundation/UIButtonsLocker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/WidgetTools.h"

namespace {
constexpr float kLockSeconds = 0.5f;
}

Transform* UIButtonsLocker::cachedTransform() {
    if (!trans_) trans_ = transform();
    return trans_.get();
}

void UIButtonsLocker::OnEnable() {
    TouchRouter::onClick.Subscribe(this, &UIButtonsLocker::Clicked);
    // Without this, each enabling would append the same buttons again.
    butonlar.clear();
    for (Button* b : GetComponentsInChildren<Button>(true)) butonlar.emplace_back(b);
    Enable(true);
}

void UIButtonsLocker::OnDisable() { TouchRouter::onClick.Unsubscribe(this, &UIButtonsLocker::Clicked); }

void UIButtonsLocker::Clicked(GameObject* go) {
    if (go && WidgetTools::IsChild(cachedTransform(), go->transform())) Enable(false);
    Invoke("AutoEnable", kLockSeconds, &UIButtonsLocker::AutoEnable);
}

void UIButtonsLocker::Enable(bool enable) {
    for (auto& b : butonlar)
        if (b) b->setIsEnabled(enable);
}
