#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector3.h"

class Camera;
class Transform;

namespace KelLib::CameraModule {

/// Sizes its object (a quad) so that it exactly covers its camera's view `distance` in front of
/// it, enlarged by `enlarge`: once at start, and every frame while `update` is set.
class CameraFov : public Behaviour {
public:
    bool update = false;
    float distance = 0.06f;  // m in front of the camera
    float enlarge = 1.2f;
    Vector3 originalSize;    // the covering size before enlarging

    /// Places and sizes the quad now.
    void Resize();

protected:
    void Start() override;

private:
    Routine UpdateEveryFrame();
    Ref<Camera> camera_;
    Ref<Transform> cameraTransform_;
};

}  // namespace KelLib::CameraModule
