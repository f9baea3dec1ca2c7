#include "race/LicenseUIManager.h"

#include "foundation/MenuTree.h"

void LicenseUIManager::ShowCourseDetail() {
    if (courseDetailWindow) courseDetailWindow->Open(false);
}
