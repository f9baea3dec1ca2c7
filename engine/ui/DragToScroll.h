#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchReceiver.h"

class ScrollArea;

/// Put on a collider inside a scroll view's content: forwards its press, drag and wheel to the
/// scroll view (the nearest one above unless set), so dragging a tile scrolls the list.
class DragToScroll : public Behaviour, public TouchReceiver {
public:
    Ref<ScrollArea> scrollView;

    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;
    void OnScroll(float delta) override;

protected:
    void OnEnable() override;
    /// The scroll view events go to (found above on first need).
    ScrollArea* target();

private:
    bool autoFind_ = false;
};
