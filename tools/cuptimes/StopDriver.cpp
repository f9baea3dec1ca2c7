/*
 * Works the throttle and brake keys before each update so that the car stops in the current
 * course's box. Step turns the distance left into the highest speed from which the car can still
 * stop and compares it with the real speed; Press passes on changes of a key only. The destructor
 * removes the hook before it releases both keys.
 */
#include "tools/cuptimes/StopDriver.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/LicenseCourseObj.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"

namespace {
// The stop box of the course being driven, or null.
Transform* CurrentBox() {
    LevelManager* lm = LevelManager::Instance;
    GameManager* gm = GameManager::Instance;
    if (!lm || !gm) return nullptr;
    std::vector<Ref<LicenseCourseObj>>* objs = lm->CurrentCourseObjs();
    if (!objs) return nullptr;
    for (const Ref<LicenseCourseObj>& obj : *objs)
        if (obj && obj->course == gm->currentLicenseCourse() && obj->finishTrigger) return obj->finishTrigger->transform();
    return nullptr;
}
}  // namespace

StopDriver::StopDriver() { hook_ = Engine::Get().AddHook(EnginePhase::PreUpdate, [this] { Step(); }); }

StopDriver::~StopDriver() {
    Engine::Get().RemoveHook(hook_);
    Press("Up", false);
    Press("Down", false);
}

void StopDriver::Press(const char* key, bool down) {
    // The first letter alone picks the flag: "Up" uses up_, anything else down_.
    bool& held = key[0] == 'U' ? up_ : down_;
    if (held == down) return;
    held = down;
    Input::SetKey(key, down);
}

void StopDriver::Step() {
    LevelManager* lm = LevelManager::Instance;
    Transform* box = CurrentBox();
    VehicleController* car = lm ? lm->Car() : nullptr;
    if (!box || !car || lm->levelState != LevelState::Started) {
        Press("Up", lm && lm->levelState == LevelState::Initialize);  // ready on the line
        Press("Down", false);
        return;
    }
    // Metres from the car's centre to the box's centre, along the road.
    const float ahead = Vector3::Dot(box->position() - car->transform()->position(), box->forward());
    const float speed = car->VelocityMagnitude;
    // From v^2 = 2ad: with 24 m left, the root of 2 * 3 * 24 is 12 m/s. Past the box's centre the
    // distance counts as 0, and so does the allowed speed.
    const float allowed = std::sqrt(2.0f * kDeceleration * std::max(0.0f, ahead));
    // At 12 m/s allowed, the car brakes above 12.3, gets throttle below 11, and keeps braking in
    // between.
    if (speed > allowed + 0.3f) {
        Press("Up", false);
        Press("Down", true);
    } else if (speed < allowed - 1.0f && ahead > 1.0f) {
        Press("Down", false);
        Press("Up", true);
    } else {
        Press("Up", false);
        Press("Down", speed > 0.5f);
    }
}
