/*
 * Gives the camera a table of 32 layer distances, where zero leaves a layer at the far plane.
 */
#include "vehicles/camera/CullDistance.h"

#include "engine/core/GameObject.h"
#include "engine/render/Camera.h"

namespace KelLib::CamerModule {

void CullDistance::Start() {
    Camera* cam = GetComponent<Camera>();
    if (!cam) return;
    std::array<float, 32> distances{};
    distances[kLayer] = distance;
    cam->layerCullDistances = distances;
}

}  // namespace KelLib::CamerModule
