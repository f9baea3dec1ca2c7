/*
 * Advances the replay camera through the level manager when the replaying car enters the volume,
 * using the list of colliders inside to tell a new arrival from another part of the same car.
 */
#include "vehicles/replay/ReplayCameraTrigger.h"

#include <algorithm>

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
    if (!car || car->playMode != PlayMode::Replaying) return;
    // Colliders destroyed while inside are dropped first; a dead entry would keep the list from
    // being empty and so suppress the next arrival.
    std::erase_if(inside_, [](const Ref<Collider>& c) { return !c; });
    const bool first = inside_.empty();
    inside_.emplace_back(other);
    if (first) LevelManager::Instance->OnReplayTrigger();
}

void ReplayCameraTrigger::OnTriggerExit(Collider* other) {
    std::erase_if(inside_, [other](const Ref<Collider>& c) { return !c || c.get() == other; });
}
