/*
 * Passes the player car to the telemetry writer on each physics step that has a level manager and
 * a car. Create opens the file before making the object persistent; on failure it copies the
 * reason out first, since the writer holding it goes with the object.
 */
#include "app/RaceTelemetry.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"

RaceTelemetry* RaceTelemetry::Create(const std::string& path, std::string& error) {
    GameObject* go = GameObject::Create("RaceTelemetry");
    auto* t = go->AddComponent<RaceTelemetry>();
    if (!t->telemetry.Open(path)) {
        error = t->telemetry.error();
        Object::DestroyImmediate(go);
        return nullptr;
    }
    DontDestroyOnLoad(go);
    return t;
}

int RaceTelemetry::executionOrder() const { return VehicleController::kSlotExecutionOrder + 1; }

void RaceTelemetry::FixedUpdate() {
    LevelManager* lm = LevelManager::Instance;
    if (!lm) return;
    if (VehicleController* car = lm->Car()) telemetry.Write(*car, Time::time());
}
