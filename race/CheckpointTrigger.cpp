/*
 * Forwards each entering collider to the level manager, if there is one.
 */
#include "race/CheckpointTrigger.h"

#include "race/LevelManager.h"

void CheckpointTrigger::OnTriggerEnter(Collider* other) {
    if (LevelManager* lm = LevelManager::Instance) lm->OnCheckpointTriggered(other);
}
