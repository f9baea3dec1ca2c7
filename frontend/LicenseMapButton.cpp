/*
 * Each time the entry is shown, one delayed check decides whether it pulses.
 */
#include "frontend/LicenseMapButton.h"

#include "engine/core/GameObject.h"
#include "foundation/ScaleTweener.h"
#include "race/GameManager.h"

void LicenseMapButton::OnEnable() {
    // Drops a check still pending from an earlier showing, so quick toggling leaves a single one.
    CancelInvoke("Animasyon");
    Invoke("Animasyon", kCheckDelay, &LicenseMapButton::Animasyon);
}

void LicenseMapButton::Animasyon() {
    if (!pulse_) pulse_ = GetComponent<ScaleTweener>();
    GameManager* gm = GameManager::Instance;
    if (pulse_ && gm && gm->WaitingLCoursesCount() > 0) pulse_->Tween();
}
