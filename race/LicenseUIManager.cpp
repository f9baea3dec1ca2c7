#include "race/LicenseUIManager.h"

#include "engine/core/GameObject.h"
#include "foundation/AudioController.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/MenuTree.h"
#include "race/LevelManager.h"

// The course detail window zooms in from large and leaves growing; the other three grow in
// from small and leave shrinking.
namespace {
void Close(MenuTree* window, bool kucult) {
    if (window && window->isOpen()) window->Close(kucult);
}
void HideNow(MenuTree* window) {
    if (window) window->gameObject()->SetActive(false);
}
}  // namespace

void LicenseUIManager::OpenCourseDetail(LicenseCourseObj* obj) {
    gameObject()->SetActive(true);
    Reset();
    if (detailWindow) detailWindow->Open(true);
    open = Window::CourseDetail;
    shownCourse = obj;
    if (AudioController* audio = AudioController::Instance) audio->DecreaseLevelSoundtrackVolume(false, 0.1f);
}

void LicenseUIManager::OpenCourseResult(LicenseCourseObj* obj) {
    gameObject()->SetActive(true);
    Reset();
    if (resultWindow) resultWindow->Open(false);
    open = Window::CourseResult;
    shownCourse = obj;
}

void LicenseUIManager::OpenLicenseFinish(LicenseCourseObj* obj) {
    gameObject()->SetActive(true);
    Reset();
    if (licenseFinishedWindow) licenseFinishedWindow->Open(false);
    open = Window::LicenseFinish;
    shownCourse = obj;
}

void LicenseUIManager::OpenLicenseBonus() {
    gameObject()->SetActive(true);
    Reset();
    if (licenseBonusWindow) licenseBonusWindow->Open(false);
    open = Window::LicenseBonus;
    shownCourse = nullptr;
}

void LicenseUIManager::Reset() {
    Close(detailWindow.get(), false);
    Close(resultWindow.get(), true);
    Close(licenseFinishedWindow.get(), true);
    Close(licenseBonusWindow.get(), true);
    open = Window::None;
    shownCourse = nullptr;
}

void LicenseUIManager::Hide() {
    for (MenuTree* window : {detailWindow.get(), resultWindow.get(), licenseFinishedWindow.get(), licenseBonusWindow.get()})
        HideNow(window);
    open = Window::None;
    shownCourse = nullptr;
    gameObject()->SetActive(false);
}

void LicenseUIManager::NextButtonClicked() {
    if (LevelManager* lm = LevelManager::Instance) lm->GoToNextCourse();
}
