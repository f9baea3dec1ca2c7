#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"
#include "foundation/CameraSettings.h"
#include "vehicles/camera/CamMode.h"

class Camera;
class GameObject;
class PlayerComponent;
class ReplayCameraPoint;
class Transform;
class VehicleController;

/// The race camera rig on the track's "MainCamera": chase (two styles), driver's view, replay
/// view from trackside points, look-back, the field of view with throttle and speed, tilt roll,
/// and the fixed shot at the end of a race. It steps in the physics step.
class VehicleCamera : public Behaviour {
public:
    enum class CamType { Arcade = 0, Rally = 1 };
    struct CameraSetup {
        float smoothing = 15;
        float forwardSmoothing = 15;
        float distance = 4.5f;
        float height = 1.55f;
        float targetUpOffset = 1.9f;
        float targetForwardOffset = 10;
        float angleFollowStrength = 0.2f;
    };

    Ref<Camera> Cam3D;
    CamType camType = CamType::Arcade;
    float orgFOV = 0;
    CamMode mode = CamMode::TPS;
    CamMode m_prevMode = CamMode::TPS;
    CameraSettings settings;
    Ref<Transform> tiltPivot;
    Ref<Transform> Target;
    PlayerComponent* player = nullptr;  // the level manager's slot (lives as long as the scene)
    Ref<VehicleController> car;
    bool gameOver = false;
    float deltaTime = 0;
    float closeFOV = 0, farFOV = 0;
    float startDistance = 0;
    float distanceToPlayer = 0;
    float shakeTimer = 0;
    Ref<ReplayCameraPoint> replayCamPoint;
    Vector3 camPosTemp;
    Quaternion camRotTemp;
    float heightModifier = 1;
    float targetUpModifier = 0;
    Vector3 wantedPosition;
    Vector3 targetForward;
    Quaternion fwdRot;
    CameraSetup arcadeSetup, rallySetup;

    void DoCameraSettings(PlayerComponent* player);
    void SetCamMode(CamMode mode);
    CamMode ChangeCamera(bool save);
    void BackCamera(bool isPressed);
    bool isBackCameraActive() const { return isBackCameraActive_; }
    void setBackCameraActive(bool v) { isBackCameraActive_ = v; }
    void SetReplayCamPoint(ReplayCameraPoint* point);
    void SetAudioListener(bool demo);
    void GameOver();
    static float AngleSigned(Vector3 v1, Vector3 v2, Vector3 n);

protected:
    void FixedUpdate() override;

private:
    bool isBackCameraActive_ = false;
    void DoMode();
    void TiltCamera();
    void ResetTiltRotation();
    void ResetCamera();
    void DoFixedCam();
    void DoBackCam();
    void Chase();
    void ArcadeCamera();
    void RallyCamera();
    void DoReplayCam();
};
