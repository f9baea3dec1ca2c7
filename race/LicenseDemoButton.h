#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LicenseCourseDetailWindow;

/// The detail window's demonstration button: replays the chosen course's recorded run.
class LicenseDemoButton : public Behaviour {
public:
    Ref<LicenseCourseDetailWindow> window;  // the one among the parents when not set

    void OnClick();

    bool takesStepCallbacks() const override { return false; }
};
