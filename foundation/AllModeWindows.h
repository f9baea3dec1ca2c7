#pragma once
#include <vector>

#include "engine/core/Ref.h"
#include "foundation/ModeClass.h"

class GameObject;

/// Which menu window belongs to which mode class. No code reads it yet.
struct AllModeWindows {
    struct ModeWindow {
        ModeClass mode = ModeClass::None;
        Ref<GameObject> window;
    };
    std::vector<ModeWindow> modeWindows;
};
