/*
 * Before the base class handles a drag, switches the enclosing scroll view on or off by the drag's
 * main axis. The view is looked up on enable and again on a drag while none is known.
 */
#include "foundation/LockScrollView.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollArea.h"
#include "foundation/UIParentScrollView.h"

void LockScrollView::FindParentScrollView() {
    if (!getParentScrollView) return;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (t->gameObject()->GetComponent<UIParentScrollView>()) {
            scrollView = t->gameObject()->GetComponent<ScrollArea>();
            return;
        }
}

void LockScrollView::OnEnable() {
    DragToScroll::OnEnable();
    FindParentScrollView();
}

void LockScrollView::OnDrag(Vector2 delta) {
    if (!scrollView) FindParentScrollView();
    ScrollArea* sv = scrollView.get();
    if (sv && gameObject()->activeInHierarchy()) {
        // For a horizontal view, a drag of (8, -3) enables it and (3, 8) disables it; a tie
        // enables it.
        const float x = std::fabs(delta.x), y = std::fabs(delta.y);
        if (sv->movement == ScrollArea::Movement::Horizontal) sv->setEnabled(x >= y);
        else if (sv->movement == ScrollArea::Movement::Vertical) sv->setEnabled(x <= y);
    }
    DragToScroll::OnDrag(delta);
}
