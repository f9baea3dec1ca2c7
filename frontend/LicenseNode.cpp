/*
 * OnEnable is the tile's refresh: it takes the licence from the asset, derives the locked and
 * passed flags from the catalogue's state, and sets the child objects to match. OnClick relies on
 * those stored flags and does not work them out again, so a change in progress shows only after
 * the tile is enabled anew.
 */
#include "frontend/LicenseNode.h"

#include "engine/core/GameObject.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/Widget.h"
#include "foundation/Custom.h"
#include "foundation/LicenseObj.h"
#include "foundation/ScaleTweener.h"
#include "frontend/LicenseUIObj.h"
#include "race/GameManager.h"

void LicenseNode::OnEnable() {
    license = licenseObj ? &licenseObj->license : nullptr;
    if (!license) {
        Custom::LogError("Lisans bulunamadi");
        return;
    }
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        Custom::LogError("game manager bulunamadi");
        return;
    }
    if (licenseUIObj) licenseUIObj->Set(*license);
    const int finished = gm->GetFinishedCourseCount(license->vehicleClass);
    const License* prev = gm->GetPrevLicense(license);
    // A licence with no predecessor is open from the start; the others open once the one before is
    // completed.
    kilitli = prev && !prev->completed;
    if (locked) locked->SetActive(kilitli);
    if (courseCount)
        courseCount->setText(std::to_string(finished) + "/" + std::to_string(license->courses.size()));
    bitti = license->completed;
    if (passed) passed->SetActive(bitti);
    if (go) go->SetActive(!bitti);
    // Only a tile that can be played and is not yet passed draws attention to itself.
    if (!bitti && !kilitli && go)
        if (auto* pulse = go->GetComponent<ScaleTweener>()) pulse->Tween();
    // Must follow the assignment of `kilitli`, which decides the fade.
    SetDisable();
}

void LicenseNode::SetDisable() {
    if (body) body->setAlpha(kilitli ? kLockedAlpha : 1.0f);
}

void LicenseNode::OnClick() {
    GameManager* gm = GameManager::Instance;
    if (kilitli || !license || !gm) return;
    LicenseCourse* course = gm->FindNextCourse(license);
    // When no next course is found, the first one is used, so a finished licence can be played
    // again. A licence with no courses passes null on.
    if (!course && !license->courses.empty()) course = &license->courses.front();
    gm->StartLicenseGame(license, course);
}
