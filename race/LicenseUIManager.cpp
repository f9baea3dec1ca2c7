/*
 * Switches between the licence windows so that one shows at a time. Each opening method goes
 * through Show, which closes whatever is open and records the new window and course, and then
 * opens its own window with the same course. Reset closes with the windows' own Close, while Hide
 * puts them away at once and turns this object off too. Window references that are not set are
 * skipped.
 */
#include "race/LicenseUIManager.h"

#include "engine/core/GameObject.h"
#include "foundation/AudioController.h"
#include "foundation/LicenseCourseObj.h"
#include "race/LevelManager.h"
#include "race/LicenseBonusWindow.h"
#include "race/LicenseCourseDetailWindow.h"
#include "race/LicenseCourseResultWindow.h"
#include "race/LicenseFinishedWindow.h"

// Reset clears open and shownCourse, so both are assigned after it. The object is activated first
// because the windows sit beneath it and could not show under an inactive parent.
void LicenseUIManager::Show(Window w, LicenseCourseObj* obj) {
    gameObject()->SetActive(true);
    Reset();
    open = w;
    shownCourse = obj;
}

void LicenseUIManager::OpenCourseDetail(LicenseCourseObj* obj) {
    Show(Window::CourseDetail, obj);
    if (detailWindow) detailWindow->Open(obj);
    if (AudioController* audio = AudioController::Instance) audio->DecreaseLevelSoundtrackVolume(false, 0.1f);
}

void LicenseUIManager::OpenCourseResult(LicenseCourseObj* obj) {
    Show(Window::CourseResult, obj);
    if (resultWindow) resultWindow->Open(obj);
}

void LicenseUIManager::OpenLicenseFinish(LicenseCourseObj* obj) {
    Show(Window::LicenseFinish, obj);
    if (licenseFinishedWindow) licenseFinishedWindow->Open(obj);
}

void LicenseUIManager::OpenLicenseBonus() {
    // Without a bonus car the licence-passed window stays as it is.
    if (!LicenseBonusWindow::BonusTemplate()) return;
    Show(Window::LicenseBonus, nullptr);
    if (licenseBonusWindow) licenseBonusWindow->Open();
}

void LicenseUIManager::Reset() {
    if (detailWindow) detailWindow->Close();
    if (resultWindow) resultWindow->Close();
    if (licenseFinishedWindow) licenseFinishedWindow->Close();
    if (licenseBonusWindow) licenseBonusWindow->Close();
    open = Window::None;
    shownCourse = nullptr;
}

void LicenseUIManager::Hide() {
    if (detailWindow) detailWindow->Hide();
    if (resultWindow) resultWindow->Hide();
    if (licenseFinishedWindow) licenseFinishedWindow->Hide();
    if (licenseBonusWindow) licenseBonusWindow->Hide();
    open = Window::None;
    shownCourse = nullptr;
    // Show activates the object again on the next opening.
    gameObject()->SetActive(false);
}

void LicenseUIManager::NextButtonClicked() {
    if (LevelManager* lm = LevelManager::Instance) lm->GoToNextCourse();
}
