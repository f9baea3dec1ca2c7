#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

class Camera;
class Transform;

/// The garage turntable and its orbit camera: sideways drags turn the table, vertical drags
/// tilt the camera about `lookAtTarget`; after a drag the table coasts and, with `autoRotate`,
/// keeps spinning slowly. Going to a race eases the camera's field of view toward `maxFov`.
class SpinGarage : public Behaviour {
public:
    static inline SpinGarage* Instance = nullptr;

    bool autoRotate = false;
    /// Degrees per drag unit.
    float rotationSpeed = 0.35f;
    Ref<Transform> lookAtTarget;
    /// Camera pitch limits, degrees.
    float yMinLimit = 0, yMaxLimit = 80;
    float maxFov = 40;
    bool zoomCamera = false;
    bool manual = false;
    Ref<Transform> cam;
    Ref<Camera> m_camera;
    Quaternion orgCamRot;
    Vector3 orgCamPos, orgCamAngles;
    /// Current camera pitch, degrees.
    float y = 0;
    float yDirection = 0;
    bool yDonuyor = false;
    Ref<Transform> mTransform;
    Quaternion camRotation;
    Vector3 myOrgPos;
    Quaternion myOrgRot;
    float distance = 0;
    bool slowDown = false;
    float velocity = 0.75f, yVelocity = 0.5f;
    float orgXVelocity = 0.75f, orgYVelocity = 0.5f;
    /// Last horizontal drag amount; its sign is the spin direction (the scene's value is negated on wake).
    float xDirection = 0.4f;
    bool canRotate = true;
    std::string stopManualFunc = "StopManual";
    // Declared for the scene; no logic reads them.
    float zoomSpeed = 10, minFov = 30, distanceMin = 4, distanceMax = 10;
    bool smoothScroll = false;

    /// Puts the camera and the table back to their starting placement; rotation on, zoom off.
    void Reset();
    /// A drag over the car by `delta` units.
    void ManualRotate(Vector2 delta);
    /// The drag was released: coast, and end the drag 1.5 s later.
    void OnDragEnd();
    /// Ends a drag: the table keeps only a slow spin (0.4) in the last drag's direction.
    void StopManual();
    /// As the go buttons do: drag ended, zoom and auto-spin on.
    void OnLevelLoading();

    /// Field of view the camera had when the turntable woke.
    float startFov() const { return orgFov_; }

    static constexpr float kDragEndDelay = 1.5f;
    static constexpr float kSpinAfterDrag = 0.4f;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void LateUpdate() override;

private:
    /// Blends the table toward one step of `degrees` about the vertical by `t`.
    void Turn(float degrees, float t);
    float orgFov_ = 60;
};
