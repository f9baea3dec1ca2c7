#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/TouchReceiver.h"

class ScrollArea;

/// Lets the scroll view on its object follow only the mostly horizontal drags over it.
class ScrollDecider : public Behaviour, public TouchReceiver {
public:
    void OnPress(bool pressed) override;
    void OnDrag(Vector2 delta) override;

    bool takesStepCallbacks() const override { return false; }

private:
    ScrollArea* scrollView();
    Ref<ScrollArea> scrollView_;
};
