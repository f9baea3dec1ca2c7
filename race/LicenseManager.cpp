/*
 * Ties the licence's course list to the scene's course objects and routes race results to the
 * windows. Set pairs courses and objects by position, fills each object from the player's record
 * and picks the current one, which the other methods then act on. It can be called again to
 * refresh after progress or a new selection, as GoToNextCourse does. Without a UI manager the
 * course state still updates and no window opens.
 */
#include "race/LicenseManager.h"

#include <string>

#include "engine/core/Log.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/LicenseObj.h"
#include "foundation/UserLicense.h"
#include "race/GameManager.h"
#include "race/LicenseUIManager.h"

void LicenseManager::Set(LicenseUIManager* m_manager) {
    if (!licenseObj) return;
    // The catalogue owns the licence; its courses' completion flags follow the player's records.
    license = const_cast<License*>(&licenseObj->license);
    // Runs for the first non-null manager alone, so later rebinds, such as the null one from
    // GoToNextCourse, leave licenseFinishShown as it is.
    if (!uiManager && m_manager) {
        uiManager = m_manager;
        // A licence passed before does not show the licence-passed window again.
        licenseFinishShown = license->completed;
    }
    if (courseObjs.empty())
        for (LicenseCourseObj* obj : GetComponentsInChildren<LicenseCourseObj>(true)) courseObjs.emplace_back(obj);

    GameManager* gm = GameManager::Instance;
    UserLicense* userLicense = gm ? gm->FindUserLicense(license->vehicleClass) : nullptr;
    const LicenseCourse* current = gm ? gm->currentLicenseCourse() : nullptr;
    for (size_t i = 0; i < license->courses.size(); ++i) {
        LicenseCourseObj* obj = i < courseObjs.size() ? courseObjs[i].get() : nullptr;
        // Objects are matched by position, so a shortage ends the binding here: with 5 courses and
        // 3 objects, the first three are set and the rest are skipped.
        if (!obj) {
            Log::Warning("Sahnede eksik kurs var, oluştur");
            return;
        }
        LicenseCourse& course = license->courses[i];
        const std::string name = license->licenseName + " - " + std::to_string(i + 1);
        // The course's own flag counts unless the player has a licence record that lacks this
        // course, in which case it is treated as not played.
        bool played = course.completed;
        CupType cup = CupType::Bronz;
        float score = 0;
        const UserLicenseCourse* userCourse = nullptr;
        if (userLicense) {
            if (const UserLicenseCourse* record = userLicense->FindCourseByInd(course.index)) {
                score = record->score;
                cup = record->FindBestCup();
                userCourse = record;
            } else {
                played = false;
            }
        }
        // Compares the list position with the current course's index, so courses must be listed in
        // index order for the right object to become current.
        const bool isCurrent = current && static_cast<int>(i) == current->index;
        obj->Set(&course, name, score, isCurrent, played, cup, false, userCourse);
        if (isCurrent) currentCourseObj = obj;
    }
}

void LicenseManager::ShowCourseDetail() {
    if (uiManager) uiManager->OpenCourseDetail(currentCourseObj.get());
}

Transform* LicenseManager::Spawnpoint() const {
    return currentCourseObj ? currentCourseObj->playerSpawnpoint.get() : nullptr;
}

void LicenseManager::CourseFinished(float score, bool wonCup, CupType cup, bool completed, bool crashed) {
    // The result goes into the course object first, because the result window is filled from that
    // object.
    if (currentCourseObj) currentCourseObj->SetVals(score, wonCup, cup, completed, crashed);
    if (uiManager) uiManager->OpenCourseResult(currentCourseObj.get());
}

void LicenseManager::LicensePassed() {
    if (licenseFinishShown) {
        if (uiManager) uiManager->OpenCourseDetail(currentCourseObj.get());
        return;
    }
    licenseFinishShown = true;
    if (uiManager) uiManager->OpenLicenseFinish(currentCourseObj.get());
}

void LicenseManager::SelectCourse(LicenseCourseObj* m_courseObj) {
    // The old course goes off before the new one comes on, so selecting the same course again
    // leaves it active.
    if (currentCourseObj) currentCourseObj->Activate(false);
    currentCourseObj = m_courseObj;
    if (m_courseObj) m_courseObj->Activate(true);
    if (uiManager) uiManager->Hide();
}

void LicenseManager::GoToNextCourse() {
    if (GameManager* gm = GameManager::Instance)
        for (const Ref<LicenseCourseObj>& obj : courseObjs)
            if (obj && obj->course && !obj->course->completed) {
                gm->SelectCourse(obj->course);
                break;
            }
    // Set reads the current course from the game manager, so it has to follow the selection. When
    // every course is completed nothing is selected and the existing current course is shown
    // again.
    Set(nullptr);
    ShowCourseDetail();
}
