#pragma once
#include "engine/core/Behaviour.h"
#include "foundation/MenuWindow.h"

/// Holds one window record; the base of every animated window.
class WindowUI : public Behaviour {
public:
    MenuWindow window;
    bool takesStepCallbacks() const override { return false; }
};
