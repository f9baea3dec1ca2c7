#include "race/LicenseManager.h"

#include "race/LicenseUIManager.h"

void LicenseManager::Set(LicenseUIManager* ui) { uiManager = ui; }

void LicenseManager::ShowCourseDetail() {
    if (uiManager) uiManager->ShowCourseDetail();
}
