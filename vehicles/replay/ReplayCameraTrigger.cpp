#include "vehicles/replay/ReplayCameraTrigger.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "foundation/Layers.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"

void ReplayCameraTrigger::OnTriggerEnter(Collider* other) {
    if (!enabled() || !other || !LevelManager::Instance) return;
    GameObject* go = other->gameObject();
    if (!Layers::isPlayerLayer(go->layer())) return;
    const VehicleController* car = go->GetComponentInParent<VehicleController>();
    if (car && car->playMode == PlayMode::Replaying) LevelManager::Instance->OnReplayTrigger();
}
