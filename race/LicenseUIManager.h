#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class MenuTree;

/// The licence scene's windows; the course detail window is the one the race opens.
class LicenseUIManager : public Behaviour {
public:
    Ref<MenuTree> courseDetailWindow;

    /// Opens the course detail window when the scene has one.
    void ShowCourseDetail();
    bool takesStepCallbacks() const override { return false; }
};
