/*
 * Poses the race camera once per physics step. FixedUpdate stores the smoothed step time, rolls
 * the tilt pivot, then lets DoMode pick one pose: the end shot first, then look-back, then the
 * current view. DoCameraSettings has to run beforehand, because it supplies the car, the anchors
 * and the base field of view. Calls that change the view mostly just set state, and the next
 * DoMode acts on it, comparing `mode` with `m_prevMode` to spot a change.
 */
#include "vehicles/camera/VehicleCamera.h"

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "engine/render/Camera.h"
#include "foundation/Delegates.h"
#include "foundation/Easing.h"
#include "foundation/Vehicle.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/controls/InputManager.h"
#include "vehicles/race/PlayerComponent.h"
#include "vehicles/replay/ReplayCameraPoint.h"

using KelLib::Utils::Easing;

namespace {

constexpr float kRadToDeg = 57.29578f;

/// Enables the object's audio listener (adding one when missing) or disables the one it has.
void SetListener(GameObject* go, bool on) {
    if (!go) return;
    AudioListener* listener = go->GetComponent<AudioListener>();
    if (on) {
        if (!listener) listener = go->AddComponent<AudioListener>();
        listener->setEnabled(true);
    } else if (listener) {
        listener->setEnabled(false);
    }
}

/// The camera that renders the "UI" layer (one drawing only that layer first), other than `except`.
Camera* FindUICamera(const Camera* except) {
    const int ui = LayerMask::NameToLayer("UI");
    // A missing layer gives a negative index, which must not reach the shift below.
    if (ui < 0) return nullptr;
    const uint32_t bit = 1u << ui;
    Camera* any = nullptr;
    for (Camera* cam : Camera::allCameras()) {
        if (cam == except || !(cam->cullingMask & bit)) continue;
        if (cam->cullingMask == bit) return cam;
        if (!any) any = cam;
    }
    return any;
}

bool IsLicenseMode() { return LevelManager::Instance && LevelManager::Instance->CurrentGameMode() == ModeClass::LicenseMode; }

}  // namespace

void VehicleCamera::DoCameraSettings(PlayerComponent* player_) {
    Camera* cam = Cam3D.get();
    if (!tiltPivot && cam) tiltPivot = cam->transform();
    if (Transform* pivot = tiltPivot.get()) pivot->setLocalRotation(Quaternion::identity());
    // The base is captured only while it is still zero, so binding again does not adopt a field of
    // view that the chase has already widened. A base of 60 gives a range of 55 to 65.
    if (orgFOV == 0 && cam) orgFOV = cam->fieldOfView;
    closeFOV = orgFOV - 5;
    farFOV = orgFOV + 5;
    player = player_;
    car = player ? player->controller.get() : nullptr;
    settings = player && player->vehicleData ? player->vehicleData->cameraSettings : CameraSettings{};
    // Ends a held look-back from before, restoring the pose saved at its press.
    BackCamera(false);
    gameOver = false;
    // A rig already in the replay view stays there, and the saved view is not applied.
    if (mode == CamMode::REPLAY) {
        SetAudioListener(true);
        return;
    }
    SetAudioListener(player && player->demo && !IsLicenseMode());
    const int saved = GameManager::Instance ? GameManager::Instance->options.currentCamInd : 0;
    // SetCamMode returns early when the saved view is already current, so the visuals are also set
    // here.
    if (VehicleController* c = car.get()) c->visuals.SetActive(saved == 0);
    SetCamMode(static_cast<CamMode>(Math::Clamp(saved, 0, 2)));
}

void VehicleCamera::SetCamMode(CamMode mode_) {
    // Returning here also avoids raising OnCameraChanged when the view stays the same.
    if (mode_ == mode) return;
    mode = mode_;
    if (player && player->Exists())
        if (VehicleController* c = car.get()) c->visuals.SetActive(mode != CamMode::FPS);
    gameOver = false;
    Delegates::OnCameraChanged.Raise(mode == CamMode::TPS);
}

CamMode VehicleCamera::ChangeCamera(bool save) {
    ResetTiltRotation();
    if (!LevelManager::Instance) return CamMode::TPS;
    const bool replayDemo = player && player->demo && !IsLicenseMode();
    const CamMode last = replayDemo ? CamMode::REPLAY : CamMode::FPS;
    // The cycle is TPS, FPS, TPS, with REPLAY added after FPS in a demo outside licence mode.
    // Comparing with >= also brings a rig in REPLAY back to TPS when that view is not part of the
    // cycle.
    mode = mode >= last ? CamMode::TPS : static_cast<CamMode>(static_cast<int>(mode) + 1);
    if (VehicleController* c = car.get()) {
        c->visuals.SetActive(mode != CamMode::FPS);
        c->SetSoundDoppler(replayDemo && mode == CamMode::REPLAY);
        c->SetSoundVolume(mode != CamMode::FPS);
    }
    Delegates::OnCameraChanged.Raise(mode == CamMode::TPS);
    // The replay view is never kept as the player's choice.
    if (GameManager* gm = GameManager::Instance; gm && mode != CamMode::REPLAY) {
        // Without `save` the choice lands only in the current options, where DoCameraSettings will
        // read it.
        if (save) gm->SaveCamera(static_cast<int>(mode));
        else gm->options.currentCamInd = static_cast<int>(mode);
    }
    return mode;
}

void VehicleCamera::BackCamera(bool isPressed) {
    const bool wasActive = isBackCameraActive_;
    isBackCameraActive_ = isPressed;
    Transform* t = transform();
    // The pose is stored only on the change to pressed, so a repeated press cannot overwrite it
    // with the look-back pose. A release with no press before it moves nothing.
    if (isPressed && !wasActive) {
        camPosTemp = t->position();
        camRotTemp = t->rotation();
    } else if (!isPressed && wasActive) {
        t->SetPositionAndRotation(camPosTemp, camRotTemp);
    }
}

void VehicleCamera::SetReplayCamPoint(ReplayCameraPoint* point) {
    // The point is kept in any view, ready for a later switch to REPLAY. Passing null clears it,
    // and DoMode then drops a replay view back to the chase.
    replayCamPoint = point;
    if (mode != CamMode::REPLAY || !point) return;
    Transform* t = transform();
    t->setPosition(point->position());
    if (const Transform* target = Target.get()) t->LookAt(target->position() + Vector3::up() * 0.5f);
    else if (const VehicleController* c = car.get()) t->LookAt(c->transform()->position() + Vector3::up() * 0.5f);
}

void VehicleCamera::SetAudioListener(bool demo) {
    Camera* cam = Cam3D.get();
    Camera* ui = FindUICamera(cam);
    if (demo) {
        // Without a 3D camera the listener goes on the rig's own object.
        SetListener(cam ? cam->gameObject() : gameObject(), true);
        if (ui) SetListener(ui->gameObject(), false);
    } else if (ui) {
        // Only one listener hears: with a UI camera it takes the listener from the rig.
        SetListener(gameObject(), false);
        if (cam) SetListener(cam->gameObject(), false);
        SetListener(ui->gameObject(), true);
    }
    if (player) player->SetDoppler(demo);
}

void VehicleCamera::GameOver() {
    SetCamMode(CamMode::TPS);
    // Running DoMode now records the switch to the chase in `m_prevMode`, so the next step does
    // not treat it as new.
    DoMode();
    ResetTiltRotation();
    Timing::CallDelayed(0.1f, [this] { gameOver = true; }, this);
}

float VehicleCamera::AngleSigned(Vector3 v1, Vector3 v2, Vector3 n) {
    // The arguments are the sine and cosine parts, both scaled by the two vectors' lengths, so v1
    // and v2 need not be normalised. From +z to +x about +y the result is 90; the range is -180 to
    // 180.
    return Math::Atan2(Vector3::Dot(n, Vector3::Cross(v1, v2)), Vector3::Dot(v1, v2)) * kRadToDeg;
}

void VehicleCamera::FixedUpdate() {
    // Set before TiltCamera, whose return to upright uses it.
    deltaTime = Time::smoothDeltaTime();
    TiltCamera();
    if (!car || !enabled()) return;
    DoMode();
}

void VehicleCamera::DoMode() {
    Transform* t = transform();
    if (gameOver) {
        // Clears the chase's extra start distance, so it does not reappear after this shot.
        startDistance = 0;
        Target = settings.arcadeCamPos;
        if (const Transform* a = Target.get()) {
            t->setPosition(a->position() + a->forward() * 7.0f + a->right() * 2.5f + a->up() * 2.0f);
            t->LookAt(a);
        }
    } else if (isBackCameraActive_) {
        startDistance = 0;
        DoBackCam();
    } else {
        // The driver's view never writes the field of view, so without this reset it would inherit
        // the chase's widening or the replay's zoom.
        if (mode != m_prevMode) ResetCamera();
        switch (mode) {
        case CamMode::FPS: DoFixedCam(); break;
        case CamMode::REPLAY:
            if (replayCamPoint) {
                DoReplayCam();
            } else {
                // No trackside point: back to the chase; this one step shows the rally chase.
                SetCamMode(CamMode::TPS);
                RallyCamera();
            }
            break;
        case CamMode::TPS: Chase(); break;
        }
    }
    m_prevMode = mode;
}

void VehicleCamera::TiltCamera() {
    const LevelManager* level = LevelManager::Instance;
    VehicleController* c = car.get();
    Transform* pivot = tiltPivot.get();
    if (level && level->levelState == LevelState::Started && player && !player->demo && InputManager::TiltActive && c) {
        const Vector3 acc = c->inputs.LowPassFilterAccelerometer();
        if (pivot) {
            // A sideways reading of 1 asks for a 45 degree roll; the pivot closes about 3% of the
            // gap per 0.02 s step.
            const Quaternion roll = Quaternion::AngleAxis(acc.x * -45.0f, Vector3::forward());
            pivot->setLocalRotation(Quaternion::Slerp(pivot->localRotation(), roll, Time::fixedDeltaTime() * 1.6f));
        }
        return;
    }
    ResetTiltRotation();
}

void VehicleCamera::ResetTiltRotation() {
    // One call goes only part of the way; the pivot comes upright because TiltCamera repeats this
    // each step while tilt is inactive.
    if (Transform* pivot = tiltPivot.get())
        pivot->setLocalRotation(Quaternion::Slerp(pivot->localRotation(), Quaternion::identity(), deltaTime * 4.0f));
}

void VehicleCamera::ResetCamera() {
    if (Camera* cam = Cam3D.get()) cam->fieldOfView = orgFOV;
    gameOver = false;
    if (Transform* pivot = tiltPivot.get()) pivot->setLocalRotation(Quaternion::identity());
}

void VehicleCamera::DoFixedCam() {
    Target = settings.frontViewPos;
    if (const Transform* a = Target.get()) transform()->SetPositionAndRotation(a->position(), a->rotation());
}

void VehicleCamera::DoBackCam() {
    Target = settings.backViewPos;
    if (const Transform* a = Target.get()) transform()->SetPositionAndRotation(a->position(), a->rotation());
}

void VehicleCamera::Chase() {
    const LevelManager* level = LevelManager::Instance;
    // Until the race starts the arcade camera sits 1 m further back, then eases in. Below 0.01 the
    // remainder is dropped, so the easing ends at exactly zero.
    if (level && (level->levelState == LevelState::Initialize || level->levelState == LevelState::Ready))
        startDistance = 1;
    else if (startDistance > 0.01f)
        startDistance = Easing::InQuad(startDistance, 0, deltaTime * 3);
    else
        startDistance = 0;

    if (Camera* cam = Cam3D.get()) {
        VehicleController* c = car.get();
        if (player && player->demo) {
            cam->fieldOfView = farFOV;
        } else if (c) {
            float fov = cam->fieldOfView;
            // Under throttle the view widens faster with speed: a speed factor of 1 gives a rate
            // of 4 per second, against 3 at standstill. Off the throttle it returns to the base,
            // or narrows when reversing.
            if (c->inputs.GasPressed)
                fov = Math::Lerp(fov, farFOV, (c->SpeedFactor() + 3) * deltaTime);
            else
                fov = Math::Lerp(fov, c->MovingReverseDir() ? closeFOV : orgFOV, deltaTime * 2);
            cam->fieldOfView = Math::Clamp(fov, closeFOV, farFOV);
        }
    }
    if (camType == CamType::Arcade) ArcadeCamera();
    else RallyCamera();
}

void VehicleCamera::ArcadeCamera() {
    Target = settings.arcadeCamPos;
    const Transform* a = Target.get();
    if (!a) return;
    const CameraSetup& s = arcadeSetup;
    const bool demo = player && player->demo;
    Transform* t = transform();
    const Vector3 anchor = a->position();
    const Vector3 anchorForward = a->forward();
    const float f = s.forwardSmoothing + (demo ? 30.0f : 0.0f);
    // The heading trails the car's, so the camera swings wide in a turn. At 0.02 s the default
    // smoothing closes 30% of the gap per step, and a demo's extra 30 raises that to 90%.
    targetForward = Vector3::Lerp(targetForward, anchorForward, Math::Clamp01(f * deltaTime));
    const Vector3 wanted = anchor - targetForward * (s.distance + startDistance) + Vector3::up() * s.height * heightModifier;
    // Position is smoothed a second time, on top of the trailing heading.
    wantedPosition = Vector3::Lerp(wantedPosition, wanted, Math::Clamp01(deltaTime * s.smoothing));
    t->setPosition(wantedPosition);
    t->LookAt(anchor + Vector3::up() * (s.targetUpOffset - targetUpModifier) + anchorForward * s.targetForwardOffset);
    const float angle = AngleSigned(anchorForward, anchor - t->position(), Vector3::up());
    const VehicleController* c = car.get();
    const float skid = c ? c->drift.GetCurrentSkidOn(40) : 0.0f;
    fwdRot = Quaternion::Slerp(fwdRot, Quaternion::AngleAxis(angle * -0.6f * skid, t->forward()), 0.2f);
    // The corrections build on the LookAt rotation, so that must come first: yaw about world up is
    // applied, then the skid roll. An angle of 10 degrees yaws by -2 at the default strength and
    // aims the roll at -6 times the skid.
    t->setRotation(fwdRot * Quaternion::AngleAxis(-angle * s.angleFollowStrength, Vector3::up()) * t->rotation());
}

void VehicleCamera::RallyCamera() {
    Target = settings.rallyCamPos;
    const Transform* a = Target.get();
    if (!a) return;
    const CameraSetup& s = rallySetup;
    const bool licenseDemo = player && player->demo && IsLicenseMode();
    Transform* t = transform();
    const Vector3 anchor = a->position();
    const Vector3 anchorForward = a->forward();
    const float f = s.forwardSmoothing + (licenseDemo ? 26.0f : 0.0f);
    targetForward = Vector3::Lerp(targetForward, anchorForward, Math::Clamp01(f * deltaTime));
    // Unlike the arcade style, the position follows directly; only the heading is smoothed.
    t->setPosition(anchor - targetForward * s.distance + Vector3::up() * s.height);
    const float angle = AngleSigned(anchorForward, anchor - t->position(), Vector3::up());
    t->LookAt(anchor + Vector3::up() * s.targetUpOffset + anchorForward * s.targetForwardOffset);
    t->setRotation(Quaternion::AngleAxis(-angle * s.angleFollowStrength, Vector3::up()) * t->rotation());
}

void VehicleCamera::DoReplayCam() {
    const ReplayCameraPoint* point = replayCamPoint.get();
    const VehicleController* c = car.get();
    if (!point || !c) return;
    Transform* t = transform();
    t->setPosition(point->position());
    const Vector3 carPos = c->transform()->position();
    if (point->zoom || point->shake) distanceToPlayer = Vector3::Distance(t->position(), carPos);
    const float step = Time::fixedDeltaTime();
    if (Camera* cam = Cam3D.get()) {
        // Zoom narrows with distance: from a base of 60, a car 20 m away gives a target of 26. At
        // 30 m the target would be 9, but the clamp stops the view at 10.
        const float target = point->zoom ? orgFOV - 1.7f * distanceToPlayer : orgFOV;
        cam->fieldOfView = Math::Clamp(Math::Lerp(cam->fieldOfView, target, step * point->fovDamp), 10.0f, orgFOV);
    }
    if (point->shake) {
        if (distanceToPlayer < 9) {
            // The timer runs while the car is within 9 m, so each pass shakes for its first 0.3 s
            // only, pitching between 0 and 3 degrees. Moving out of range rearms it.
            shakeTimer += step;
            if (shakeTimer < 0.3f) t->setLocalRotation(Quaternion::Euler(Math::PingPong(Time::time() * 30, 3), 0, 0));
        } else {
            shakeTimer = 0;
        }
    }
    if (point->lookAtPlayer) t->LookAt(carPos + Vector3::up() * 0.5f);
}
