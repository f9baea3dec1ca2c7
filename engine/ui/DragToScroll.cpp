/*
 * Passes press, drag and wheel events to a scroll view, provided both this component and the view
 * are enabled.
 */
#include "engine/ui/DragToScroll.h"

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollArea.h"

ScrollArea* DragToScroll::target() {
    // A view found by searching is looked up again once it is gone; an assigned one is not
    // replaced.
    if (scrollView.empty() || (autoFind_ && !scrollView)) {
        scrollView = GetComponentInParent<ScrollArea>();
        autoFind_ = true;
    }
    return scrollView.get();
}

void DragToScroll::OnEnable() {
    // The object may have a new parent since it was last enabled.
    if (autoFind_) scrollView.reset();
    target();
}

void DragToScroll::OnPress(bool pressed) {
    ScrollArea* sv = target();
    if (sv && isActiveAndEnabled() && sv->enabled()) sv->Press(pressed);
}

void DragToScroll::OnDrag(Vector2 delta) {
    (void)delta;
    ScrollArea* sv = target();
    if (sv && isActiveAndEnabled() && sv->enabled()) sv->Drag();
}

void DragToScroll::OnScroll(float delta) {
    ScrollArea* sv = target();
    if (sv && isActiveAndEnabled() && sv->enabled()) sv->Scroll(delta);
}
