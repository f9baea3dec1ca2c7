#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class LicenseUIManager;

/// The licence scene's controller (object tagged "LicenseManager"): where the course car
/// starts and which windows show the courses.
class LicenseManager : public Behaviour {
public:
    Ref<Transform> Spawnpoint;
    Ref<LicenseUIManager> uiManager;

    /// Sets (or clears, with null) the windows the manager drives.
    void Set(LicenseUIManager* ui);
    /// Opens the current course's detail window through the windows set, when there are any.
    void ShowCourseDetail();
    bool takesStepCallbacks() const override { return false; }
};
