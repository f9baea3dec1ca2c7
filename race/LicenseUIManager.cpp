#include "race/LicenseUIManager.h"

#include "foundation/LicenseCourseObj.h"
#include "foundation/MenuTree.h"

void LicenseUIManager::OpenCourseDetail(LicenseCourseObj* obj) {}
void LicenseUIManager::OpenCourseResult(LicenseCourseObj* obj) {}
void LicenseUIManager::OpenLicenseFinish(LicenseCourseObj* obj) {}
void LicenseUIManager::OpenLicenseBonus() {}
void LicenseUIManager::Reset() {}
void LicenseUIManager::Hide() {}
void LicenseUIManager::NextButtonClicked() {}
