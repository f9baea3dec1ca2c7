#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "frontend/ModeWindow.h"

class GameObject;

/// Shows the object that belongs to the current mode's class (e.g. a window's per-mode
/// heading) and hides the others, each time it is enabled.
class ModeTypeWindow : public Behaviour {
public:
    AllModeWindows windows;
    /// The object shown last.
    Ref<GameObject> win;
    bool takesStepCallbacks() const override { return false; }

protected:
    void OnEnable() override;
};
