/*
 * Turns a click into a saved view change on the level's camera rig before game over.
 */
#include "vehicles/camera/SwitchCamera.h"

#include "race/LevelManager.h"
#include "vehicles/camera/VehicleCamera.h"

void SwitchCamera::OnClick() {
    LevelManager* level = LevelManager::Instance;
    if (!level || level->levelState == LevelState::GameOver) return;
    if (VehicleCamera* rig = level->vehicleCamera.get()) rig->ChangeCamera(true);
}
