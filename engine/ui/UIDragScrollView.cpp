/*
 * Forwards press, drag and scroll notifications to a scroll view, which is looked up among the
 * parents when none is assigned.
 */
#include "engine/ui/UIDragScrollView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/UIScrollView.h"

UIScrollView* UIDragScrollView::target() {
    if (scrollView.empty() || (autoFind_ && !scrollView)) {
        scrollView = GetComponentInParent<UIScrollView>();
        autoFind_ = true;
    }
    return scrollView.get();
}

void UIDragScrollView::OnEnable() {
    // A view found by search is dropped and searched again, as the object may have a new parent;
    // an assigned one is kept.
    if (autoFind_) scrollView.reset();
    target();
}

void UIDragScrollView::OnPress(bool pressed) {
    UIScrollView* sv = target();
    if (sv && isActiveAndEnabled() && sv->enabled()) sv->Press(pressed);
}

void UIDragScrollView::OnDrag(Vector2 delta) {
    (void)delta;
    UIScrollView* sv = target();
    if (sv && isActiveAndEnabled() && sv->enabled()) sv->Drag();
}

void UIDragScrollView::OnScroll(float delta) {
    UIScrollView* sv = target();
    if (sv && isActiveAndEnabled() && sv->enabled()) sv->Scroll(delta);
}
