#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "foundation/CupType.h"

class License;
class LicenseCourseObj;
class LicenseUIManager;
struct LicenseObj;

/// The licence scene's controller (object tagged "LicenseManager"): binds the scene's course
/// objects to the licence's courses and the player's progress, keeps the current course and
/// hands course results to the licence windows.
class LicenseManager : public Behaviour {
public:
    const LicenseObj* licenseObj = nullptr;  // the licence of this scene
    bool setted = false;
    Ref<LicenseCourseObj> currentCourseObj;
    /// The scene's course objects in licence order; collected from the descendants (inactive
    /// ones included) when empty.
    std::vector<Ref<LicenseCourseObj>> courseObjs;
    License* license = nullptr;
    Ref<LicenseUIManager> uiManager;
    /// The licence-passed window was shown, or the licence was passed before the scene started.
    bool licenseFinishShown = false;

    /// Binds the course objects; the first call with windows also decides licenseFinishShown.
    void Set(LicenseUIManager* m_manager);
    /// Opens the current course's detail window.
    void ShowCourseDetail();
    /// The current course object's start, or null.
    Transform* Spawnpoint() const;
    /// Records the current course's result and opens the course result window.
    void CourseFinished(float score, bool wonCup, CupType cup, bool completed, bool crashed);
    /// The licence-passed window the first time, the course detail window afterwards.
    void LicensePassed();
    /// Makes the course current (the previous one is hidden, this one shown) and hides the windows.
    void SelectCourse(LicenseCourseObj* m_courseObj);
    /// Selects the first course not completed, rebinds and shows its detail window.
    void GoToNextCourse();

    bool takesStepCallbacks() const override { return false; }
};
