#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"

class LicenseBonusWindow;
class LicenseCourseDetailWindow;
class LicenseCourseObj;
class LicenseCourseResultWindow;
class LicenseFinishedWindow;

/// The licence scene's four windows (course detail, course result, licence passed, bonus car),
/// of which it opens one at a time; its object is active only while one is open.
class LicenseUIManager : public Behaviour {
public:
    enum class Window { None, CourseDetail, CourseResult, LicenseFinish, LicenseBonus };

    Ref<LicenseCourseDetailWindow> detailWindow;
    Ref<LicenseCourseResultWindow> resultWindow;
    Ref<LicenseFinishedWindow> licenseFinishedWindow;
    Ref<LicenseBonusWindow> licenseBonusWindow;
    Window open = Window::None;         // the window last opened
    Ref<LicenseCourseObj> shownCourse;  // the course the open window is about

    /// Each Open activates the manager's object, closes the four windows and opens one.
    void OpenCourseDetail(LicenseCourseObj* obj);
    void OpenCourseResult(LicenseCourseObj* obj);
    void OpenLicenseFinish(LicenseCourseObj* obj);
    /// Nothing happens when the licence has no bonus car to show.
    void OpenLicenseBonus();
    /// Closes the four windows (only the shown ones, animated).
    void Reset();
    /// Hides the four windows at once and deactivates the manager's object.
    void Hide();
    /// The result window's next button: the level goes to the next course.
    void NextButtonClicked();

    bool takesStepCallbacks() const override { return false; }

private:
    void Show(Window w, LicenseCourseObj* obj);
};
