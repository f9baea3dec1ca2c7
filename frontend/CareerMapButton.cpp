/*
 * Each enable schedules one delayed check, which either pulses the object or disables this
 * component.
 */
#include "frontend/CareerMapButton.h"

#include "engine/core/GameObject.h"
#include "foundation/ScaleTweener.h"
#include "race/GameManager.h"

void CareerMapButton::OnEnable() {
    // A check still pending from an earlier enable is dropped, so two never queue up.
    CancelInvoke("Animasyon");
    Invoke("Animasyon", kCheckDelay, &CareerMapButton::Animasyon);
}

void CareerMapButton::Animasyon() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->userEvents.empty() || !gm->HasAnyLicense()) {
        setEnabled(false);
        return;
    }
    if (!pulse_) pulse_ = GetComponent<ScaleTweener>();
    if (pulse_) pulse_->Tween();
}
