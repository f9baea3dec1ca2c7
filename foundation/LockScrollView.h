#pragma once
#include "engine/ui/DragToScroll.h"

/// On a tile inside a nested scroll view: hands each drag to one scroll view only, the one
/// that moves along the drag's main direction (the other one is switched off for it).
class LockScrollView : public DragToScroll {
public:
    /// The scroll view is the one on the nearest parent marked UIParentScrollView.
    bool getParentScrollView = true;

    void OnDrag(Vector2 delta) override;

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    void FindParentScrollView();
};
