/*
 * Keeps a page button in step with its scroll view. While enabled it listens to the centring
 * component, if there is one, and a click either asks that component to centre the page or springs
 * the panel there directly.
 */
#include "foundation/GoCenterOnChildButton.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScrollArea.h"
#include "engine/ui/ScrollSpring.h"
#include "engine/ui/SnapToChild.h"

namespace {
constexpr float kSpringStrength = 6.0f;
}

Button* GoCenterOnChildButton::button() {
    if (!button_) button_ = GetComponent<Button>();
    if (button_ && !colorsTaken_) {
        // Taken once, so later colour changes on the button do not replace the remembered
        // originals.
        colorsTaken_ = true;
        normalColor = button_->defaultColor();
        hoverColor = button_->hover;
    }
    return button_.get();
}

void GoCenterOnChildButton::OnEnable() {
    if (center) center->onCenter.Subscribe(this, &GoCenterOnChildButton::OnCenter);
}

void GoCenterOnChildButton::OnDisable() {
    if (center) center->onCenter.Unsubscribe(this, &GoCenterOnChildButton::OnCenter);
}

void GoCenterOnChildButton::OnCenter(GameObject* go) {
    // Without a window the button stays enabled whatever page is centred.
    if (Button* b = button()) b->setIsEnabled(!window || go != window->gameObject());
}

void GoCenterOnChildButton::OnClick() { CenterOn(window.get()); }

void GoCenterOnChildButton::CenterOn(Transform* target) {
    (void)target;
    if (!window) return;
    if (center) {
        if (center->enabled()) center->CenterOn(window.get());
        // Returns even when the centring component is disabled: the spring below serves only views
        // that have none.
        return;
    }
    Panel* panel = scrollViewPanel.get();
    if (!panel || !panel->hasClipping()) return;
    Transform* pt = panel->transform();
    const Vector3 p = pt->InverseTransformPoint(window->position());
    const ScrollArea* sv = panel->GetComponent<ScrollArea>();
    const Vector3 now = pt->localPosition();
    // A page at panel-local x 800 gives a goal x of -800. An axis that cannot scroll keeps its
    // present position, as do both x and y without a ScrollArea.
    const Vector3 goal{sv && sv->canMoveHorizontally() ? -p.x : now.x, sv && sv->canMoveVertically() ? -p.y : now.y, -p.z};
    ScrollSpring::Begin(panel->gameObject(), goal, kSpringStrength);
}

void GoCenterOnChildButton::Selected(bool isSelected) {
    (void)isSelected;
    button();
}
