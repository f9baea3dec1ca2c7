#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

/// A tile of a menu window: pops in when its window opens.
class MenuNode : public Behaviour {
public:
    Vector3 openedScale{1, 1, 1};
    Vector3 normalize{0.7f, 0.7f, 0.7f};
    Vector3 normalizex2{1.22f, 1.22f, 1.22f};

    /// Scale tween to `openedScale` in 0.3 s.
    void PlayOpen();
    /// Scale set at once to `normalize` when `enlarge`, else `normalizex2`.
    void Prepare(bool enlarge);
    /// Scale set to 1.
    void Prepare();
    void PlayClose(bool removeFromHistory);
    bool takesStepCallbacks() const override { return false; }
};
