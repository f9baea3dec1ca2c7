#include "race/LicenseManager.h"

#include "foundation/LicenseCourseObj.h"
#include "race/LicenseUIManager.h"

void LicenseManager::Set(LicenseUIManager* m_manager) {}
void LicenseManager::ShowCourseDetail() {}
Transform* LicenseManager::Spawnpoint() const { return nullptr; }
void LicenseManager::CourseFinished(float score, bool wonCup, CupType cup, bool completed, bool crashed) {}
void LicenseManager::LicensePassed() {}
void LicenseManager::SelectCourse(LicenseCourseObj* m_courseObj) {}
void LicenseManager::GoToNextCourse() {}
