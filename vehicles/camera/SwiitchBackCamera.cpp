/*
 * Forwards both press and release to the level's camera rig, if there is one.
 */
#include "vehicles/camera/SwiitchBackCamera.h"

#include "race/LevelManager.h"
#include "vehicles/camera/VehicleCamera.h"

void SwiitchBackCamera::OnPress(bool pressed) {
    if (LevelManager* level = LevelManager::Instance)
        if (VehicleCamera* rig = level->vehicleCamera.get()) rig->BackCamera(pressed);
}
