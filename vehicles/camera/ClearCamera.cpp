/*
 * Switches its camera to solid-colour clearing whenever it is enabled.
 */
#include "vehicles/camera/ClearCamera.h"

#include "engine/render/Camera.h"

void ClearCamera::OnEnable() {
    if (Camera* cam = GetComponent<Camera>()) cam->clearFlags = CameraClearFlags::SolidColor;
}
