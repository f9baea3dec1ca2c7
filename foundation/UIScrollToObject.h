#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

class Transform;

/// On a scroll view's content: 1.1 s after it starts, springs the content so that the chosen
/// child (by `obj`, or by `index`) comes to the view's left-right centre.
class UIScrollToObject : public Behaviour {
public:
    Ref<Transform> obj;
    /// Child to scroll to; -1: none (the back stack writes it directly).
    int index = -1;

    /// Chooses the child to scroll to when the component starts.
    void ScrollTo(int m_index) { index = m_index; }

    bool takesStepCallbacks() const override { return false; }

protected:
    void Start() override;

private:
    Routine ScrollWhenReady();
};
