#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class ScrollArea;
class SnapToChild;

/// Each time it is enabled, puts the scroll view on its object back at its start 0.1 s later
/// and centres its first page.
class ResetScrollView : public Behaviour {
public:
    /// Resets the scroll view's position and centres the first child of its centre-on-child.
    void Reset();

    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;

private:
    Ref<SnapToChild> center_;
    Ref<ScrollArea> scrollView_;
    Ref<Transform> firstChild_;
};
