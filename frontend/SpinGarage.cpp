/*
 * Turns the garage table and orbits its camera from drag input held between frames. ManualRotate
 * turns the table at once for a sideways drag, or stores a pitch direction for a vertical one;
 * OnDragEnd starts the coast and a timer to StopManual. LateUpdate then applies coast, auto-spin,
 * zoom and pitch, and places the camera from `y` and `distance`. Awake must capture the starting
 * placement before Reset runs, because Reset writes those captured values back.
 */
#include "frontend/SpinGarage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "foundation/Custom.h"

namespace {
// Pitch degrees per drag unit and second, and how fast the coasting table and pitch slow down.
constexpr float kPitchRate = -12.0f;
constexpr float kTurnDamping = 4.0f, kPitchDamping = 3.0f;
// Auto-spin turns this many drag steps per frame.
constexpr float kAutoSpinSteps = -8.0f;
// Drags longer than these (units) move at 0.3 of the normal factor.
constexpr float kFastTurn = 50.0f, kFastPitch = 20.0f, kFastFactor = 0.3f;
constexpr const char* kCameraTag = "MainCamera";

// The camera tagged "MainCamera" of the garage the table stands in, else any in the scene.
GameObject* FindCamera(Transform* table) {
    // Searching the table's own hierarchy first keeps another camera with the same tag from being
    // picked while the garage has one.
    Transform* root = table;
    while (root->parent()) root = root->parent();
    for (Camera* c : root->gameObject()->GetComponentsInChildren<Camera>(true))
        if (c->gameObject()->CompareTag(kCameraTag)) return c->gameObject();
    return GameObject::FindWithTag(kCameraTag);
}
}  // namespace

void SpinGarage::Awake() {
    Instance = this;
    mTransform = transform();
    if (GameObject* c = FindCamera(transform())) {
        cam = c->transform();
        m_camera = c->GetComponent<Camera>();
    }
    if (Transform* c = cam.get()) {
        orgCamRot = c->localRotation();
        orgCamPos = c->localPosition();
        orgCamAngles = c->localEulerAngles();
        y = orgCamAngles.x;
        if (Transform* target = lookAtTarget.get()) distance = Vector3::Distance(c->position(), target->position());
    }
    if (Camera* c = m_camera.get()) orgFov_ = c->fieldOfView;
    myOrgPos = transform()->localPosition();
    myOrgRot = transform()->localRotation();
    velocity = orgXVelocity;
    yVelocity = orgYVelocity;
    // With the defaults 0.4 becomes -0.4, so an auto-spin step is 0.35 * -8 * -0.4 = 1.12 degrees.
    xDirection = -xDirection;
}

void SpinGarage::OnEnable() { Reset(); }

void SpinGarage::OnDisable() {
    // Only the camera's pose is put back here; its field of view is restored by Reset at the next
    // enable.
    if (Transform* c = cam.get()) {
        c->setLocalPosition(orgCamPos);
        c->setLocalRotation(orgCamRot);
    }
    zoomCamera = false;
}

void SpinGarage::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void SpinGarage::Reset() {
    if (Transform* c = cam.get()) {
        c->setLocalPosition(orgCamPos);
        c->setLocalRotation(orgCamRot);
        c->setLocalEulerAngles(orgCamAngles);
    }
    if (Camera* c = m_camera.get()) c->fieldOfView = orgFov_;
    // LateUpdate rebuilds the camera's rotation from `y`, so a stale pitch would undo the restored
    // pose on the next frame.
    y = orgCamAngles.x;
    transform()->setLocalPosition(myOrgPos);
    transform()->setLocalRotation(myOrgRot);
    // A coast or a tilt of the previous car does not carry over to the next.
    slowDown = false;
    yDonuyor = false;
    canRotate = true;
    zoomCamera = false;
}

void SpinGarage::Turn(float degrees, float t) {
    Transform* me = transform();
    const Quaternion from = me->rotation();
    // The step multiplies from the left, so the table turns about the world's vertical even if it
    // is itself tilted.
    me->setRotation(Quaternion::Lerp(from, Quaternion::Euler(0, degrees, 0) * from, t));
}

void SpinGarage::LateUpdate() {
    // Switching rotation off also stops the coast, the zoom and the camera placement, not just the
    // spin.
    if (!canRotate) return;
    const float dt = Time::deltaTime();
    if (slowDown) {
        // The speeds decay by a share of what is left: at dt 0.02 the turn keeps 92% per frame, so
        // 0.75 drops to 0.69.
        yVelocity = Math::Lerp(yVelocity, 0, dt * kPitchDamping);
        velocity = Math::Lerp(velocity, 0, dt * kTurnDamping);
        Turn(-rotationSpeed * xDirection, velocity);
    }
    if (!manual && autoRotate) Turn(rotationSpeed * kAutoSpinSteps * xDirection, velocity);
    if (zoomCamera)
        if (Camera* c = m_camera.get()) c->fieldOfView = Math::Lerp(c->fieldOfView, maxFov, dt);
    // A drag of 10 at speed 0.5 and dt 0.02 changes the pitch by 10 * 0.5 * 0.02 * -12 = -1.2
    // degrees, repeated each frame until `yDonuyor` is cleared.
    if (yDonuyor) y += yDirection * yVelocity * dt * kPitchRate;
    y = Custom::ClampAngle(y, yMinLimit, yMaxLimit);
    camRotation = Quaternion::Euler(y, orgCamAngles.y, orgCamAngles.z);
    if (Transform* c = cam.get()) {
        c->setRotation(camRotation);
        // The camera sits `distance` behind the centre along its own view direction, so it keeps
        // facing the centre at any pitch. Without a target the centre is the world origin.
        const Vector3 centre = lookAtTarget ? lookAtTarget->position() : Vector3{};
        c->setPosition(centre + camRotation * Vector3{0, 0, -distance});
    }
}

void SpinGarage::ManualRotate(Vector2 delta) {
    xDirection = delta.x;
    yDirection = delta.y;
    // A StopManual still pending from the previous release would otherwise end this new drag
    // midway.
    CancelInvoke(stopManualFunc);
    slowDown = false;
    manual = true;
    velocity = orgXVelocity;
    yVelocity = orgYVelocity;
    // The larger axis wins and the other is ignored; equal amounts count as vertical. With the
    // defaults a sideways drag of 60 is over the limit, so the speed is 0.3 * 0.75 = 0.225 and the
    // table turns 60 * 0.35 * 0.225 = 4.725 degrees.
    if (Math::Abs(delta.x) > Math::Abs(delta.y)) {
        yDonuyor = false;
        if (Math::Abs(delta.x) > kFastTurn) velocity = kFastFactor * orgXVelocity;
        transform()->Rotate(Vector3{0, -(xDirection * rotationSpeed * velocity), 0});
    } else {
        if (Math::Abs(delta.y) > kFastPitch) yVelocity = kFastFactor * orgYVelocity;
        yDonuyor = true;
    }
}

void SpinGarage::OnDragEnd() {
    // Cancelling first leaves one timer pending, so a repeated release restarts the wait.
    CancelInvoke(stopManualFunc);
    manual = false;
    slowDown = true;
    Invoke(stopManualFunc, kDragEndDelay, &SpinGarage::StopManual);
}

void SpinGarage::StopManual() {
    yDonuyor = false;
    slowDown = false;
    // The coast has worn `velocity` down, and auto-spin uses it as its blend factor, so it must be
    // restored for the spin to keep its pace.
    velocity = orgXVelocity;
    xDirection = Math::Sign(xDirection) * kSpinAfterDrag;
}

void SpinGarage::OnLevelLoading() {
    StopManual();
    zoomCamera = true;
    autoRotate = true;
}
