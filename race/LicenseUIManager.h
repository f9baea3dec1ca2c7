#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LicenseCourseObj;
class MenuTree;

/// The licence scene's four windows (course detail, course result, licence passed, bonus car),
/// of which it opens one at a time. The windows' content comes with the race windows; until
/// then each is a plain window and the manager remembers which one is open and for which course.
class LicenseUIManager : public Behaviour {
public:
    enum class Window { None, CourseDetail, CourseResult, LicenseFinish, LicenseBonus };

    Ref<MenuTree> detailWindow, resultWindow, licenseFinishedWindow, licenseBonusWindow;
    Window open = Window::None;
    Ref<LicenseCourseObj> shownCourse;  // the course the open window is about

    /// Each Open activates the manager's object, closes the four windows and opens one.
    void OpenCourseDetail(LicenseCourseObj* obj);
    void OpenCourseResult(LicenseCourseObj* obj);
    void OpenLicenseFinish(LicenseCourseObj* obj);
    void OpenLicenseBonus();
    /// Closes the four windows.
    void Reset();
    /// Hides the four windows at once and deactivates the manager's object.
    void Hide();
    /// The result window's next button: the level goes to the next course.
    void NextButtonClicked();

    bool takesStepCallbacks() const override { return false; }
};
