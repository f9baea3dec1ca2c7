/*
 * Turns trigger contacts into race results, with the kind of course deciding which contacts count.
 * Outside a brake course only the entry of a car body matters, and it is passed straight to the
 * level manager. On a brake course wheel contacts drive a shared count: entering raises it,
 * staying hands it to the level manager for judging, and leaving fails the course.
 */
#include "race/FinishTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/Delegates.h"
#include "foundation/Layers.h"
#include "foundation/LicenseCourse.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"

namespace {
// A negative layer index means no wheel layer is available, and then no collider counts as a
// wheel.
bool IsWheel(const Collider* other) { return other && Layers::wheel >= 0 && other->gameObject()->layer() == Layers::wheel; }
}  // namespace

bool FinishTrigger::IsBrakeCourse() {
    GameManager* gm = GameManager::Instance;
    if (!gm || !gm->isLicenseMode()) return false;
    const LicenseCourse* course = gm->currentLicenseCourse();
    return course && course->missionType == LicenseMissionType::Brake;
}

bool FinishTrigger::IsCarBody(const Collider* other) {
    return other && other->gameObject()->GetComponentInParent<VehicleController>() != nullptr;
}

bool FinishTrigger::PlayerReplaying() {
    LevelManager* lm = LevelManager::Instance;
    return lm && lm->Player && lm->Player->demo;
}

void FinishTrigger::OnTriggerEnter(Collider* other) {
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;
    if (!IsBrakeCourse()) {
        if (IsCarBody(other)) lm->OnFinishTriggered();
        return;
    }
    // Entering the box ends the brake hint, whichever collider came in and also in a replay.
    Delegates::PingPongBrake.Raise(false);
    // A replayed run must not be judged again, so its contacts hold the count at zero.
    if (PlayerReplaying()) wheels = 0;
    else if (IsWheel(other)) ++wheels;
}

void FinishTrigger::OnTriggerStay(Collider* other) {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !IsBrakeCourse()) return;
    // The check runs for each wheel contact reported, so it can come several times in one step
    // with the same count.
    if (PlayerReplaying()) wheels = 0;
    else if (IsWheel(other)) lm->CheckBakingState(wheels);
}

void FinishTrigger::OnTriggerExit(Collider* other) {
    LevelManager* lm = LevelManager::Instance;
    if (!lm || !IsBrakeCourse()) return;
    if (PlayerReplaying()) {
        wheels = 0;
    } else if (IsWheel(other)) {
        // A wheel left the box: the stop failed.
        wheels = 0;
        lm->OnLicenseFailed();
    }
}
