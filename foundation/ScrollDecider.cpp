#include "foundation/ScrollDecider.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/ui/ScrollArea.h"

ScrollArea* ScrollDecider::scrollView() {
    if (!scrollView_) scrollView_ = GetComponent<ScrollArea>();
    return scrollView_.get();
}

// The scroll view takes the touch's start, so that a later horizontal drag moves it from there.
void ScrollDecider::OnPress(bool pressed) {
    if (ScrollArea* sv = scrollView()) sv->Press(pressed);
}

void ScrollDecider::OnDrag(Vector2 delta) {
    ScrollArea* sv = scrollView();
    if (sv && gameObject()->activeInHierarchy() && std::fabs(delta.x) > std::fabs(delta.y)) sv->Drag();
}
