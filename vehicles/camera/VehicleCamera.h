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

    /// Binds the rig to the player's car before a race (anchors, field of view, listener, saved view).
    void DoCameraSettings(PlayerComponent* player);
    /// Changes the view (dust hidden in the driver's view); nothing when already in it.
    void SetCamMode(CamMode mode);
    /// Cycles to the next view and keeps it as the player's choice (never the replay view).
    CamMode ChangeCamera(bool save);
    /// Look-back while pressed; the release returns to the pose of the press.
    void BackCamera(bool isPressed);
    bool isBackCameraActive() const { return isBackCameraActive_; }
    void setBackCameraActive(bool v) { isBackCameraActive_ = v; }
    /// Makes point the replay view's position (jumps there at once in the replay view).
    void SetReplayCamPoint(ReplayCameraPoint* point);
    /// Moves the one audio listener: to the 3D camera in a replay, else to the UI camera.
    void SetAudioListener(bool demo);
    /// Back to the chase for one step, then the fixed shot from ahead of the car 0.1 s later.
    void GameOver();
    /// Signed angle from v1 to v2 about n, degrees.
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
