/*
 * Runs a car through its modules. The physics step reads the body's velocity, derives local speed
 * and acceleration, and then steps the engine, brakes, downforce and drift; the frame step
 * advances the route tracker, inputs, steering and feedback before it looks for trouble.
 * Initialize has to come first, and SetActive then starts the run. Recovery, the collision
 * callbacks and the slowdown coroutine meet in shared flags such as Active, Recovering and
 * HasCollision, which decide whether a hit is ignored, ends a drift or sends the car back to the
 * route.
 */
#include "vehicles/car/VehicleController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Timing.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/ChildSearch.h"
#include "foundation/Delegates.h"
#include "foundation/Easing.h"
#include "foundation/Layers.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/car/SetVehicleStyle.h"
#include "vehicles/controls/InputManager.h"
#include "vehicles/route/WaypointRoute.h"

using KelLib::Utils::Easing;

float VehicleController::SpeedFactor() const {
    // Reversing is measured against its own limit: with the default 60 km/h, backing up at 30 km/h
    // gives 0.5, not the 0.2 that the forward limit of 150 would give.
    const float top = MovingReverseDir() ? engine.ReverseTopSpeed : engine.TopSpeed;
    return Math::InverseLerp(0.0f, top, Speed());
}

Vector3 VehicleController::Position() const { return transform()->position(); }

float VehicleController::ExtendZ() const {
    MeshRenderer* body = nullptr;
    // The styler remembers its search, so it is asked first; the direct search serves cars that
    // have no styler or whose styler found no body.
    if (auto* styler = GetComponent<SetVehicleStyle>()) body = styler->KasaMesh();
    if (!body)
        if (Transform* kasa = ChildSearch::FindDeep(transform(), CarParts::Body)) body = kasa->GetComponent<MeshRenderer>();
    return body ? body->bounds().size().z : 0.0f;
}

Vector3 VehicleController::TravelDirection() const {
    Rigidbody* rb = Rigid.get();
    // A nearly still body has no dependable direction of motion, so the car's nose stands in for
    // it.
    if (rb && Speed() > engine.TopSpeed * 0.1f) return rb->velocity();
    return transform()->forward();
}

void VehicleController::Validate() {
    inputs.OnValidate(this);
    steering.OnValidate(this);
    engine.OnValidate(this);
    sound.OnValidate(this);
    visuals.OnValidate(this);
    brakingAssist.OnValidate(this);
    downforce.OnValidate(this);
    brakes.OnValidate(this);
    telemeter.OnValidate(this);
    drift.OnValidate(this);
    arcade.OnValidate(this);
}

void VehicleController::Initialize(PlayMode playMode_, bool isArena_, const VehicleLevelSpec& spec) {
    playMode = playMode_;
    isArena = isArena_;
    if (inited) return;
    Rigid = GetComponent<Rigidbody>();
    if (Rigidbody* rb = Rigid.get()) {
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
    }
    Self = transform();
    inputs.Initialize(this);
    steering.Initialize(this);
    engine.Initialize(this);
    brakes.Initialize(this);
    downforce.Initialize(this);
    brakingAssist.Initialize(this);
    arcade.Initialize(this);
    sound.Initialize(this);
    visuals.Initialize(this);
    drift.Initialize(this);
    telemeter.Initialize(this);
    if (!isArena) wpTracker.Initialize(transform(), 0.0f);
    // Has to come after sound.Initialize, because the module refuses to be enabled until it has
    // found a mixer.
    Timing::CallDelayed(0.2f, [this] { sound.SetEnabled(true); }, this);
    engine.SetEnabled(true);
    brakes.SetEnabled(true);
    downforce.SetEnabled(true);
    visuals.SetEnabled(true);
    SetVehicleSpec(spec);
    // Set last; until then Clear returns at once.
    inited = true;
}

void VehicleController::SetVehicleSpec(const VehicleLevelSpec& spec) {
    engine.SetSpecs(static_cast<float>(spec.maxTorque), spec.maxSpeed, spec.motorCurve);
    drift.SetLimit(spec.driftLimit);
    telemeter.speedManipulator = spec.speedMultiplier;
    vehicleLevelSpec.Clone(spec);
    specsSetted = true;
}

void VehicleController::SetActive(bool active, int nodeIndex) {
    Active = active;
    // Inputs and steering follow the play mode alone, so SetActive(false) leaves them enabled on a
    // driven car. LockInputs is what switches the inputs off.
    const bool driven = playMode != PlayMode::Replaying;
    inputs.SetEnabled(driven);
    steering.SetEnabled(driven);
    drift.SetEnabled(active);
    telemeter.SetEnabled(active);
    arcade.SetEnabled(active);
    // Braking assist and route tracking belong to driven route races; arena runs and replays get
    // neither.
    const bool assisted = active && !isArena && driven;
    brakingAssist.SetEnabled(assisted);
    wpTracker.SetEnabled(assisted, nodeIndex);
    // The player's assist option decides whether the assist actually runs.
    if (assisted && GameManager::Instance) SetDrivingAssistState(GameManager::Instance->options.assist);
}

void VehicleController::SetDrivingAssistState(bool state) {
    if (isArena || playMode == PlayMode::Replaying) return;
    brakingAssist.SetEnabled(state);
}

void VehicleController::_FixedUpdate() {
    fixedDeltaTime = Time::fixedDeltaTime();
    // Saved before LocalVelocity is overwritten, since the acceleration is the difference between
    // the two over the fixed step. Going from 10 to 10.5 m/s forward in 0.02 s gives 25 m/s².
    _prevLocalVelocity = LocalVelocity;
    if (Rigidbody* rb = Rigid.get()) {
        Velocity = rb->velocity();
        LocalVelocity = transform()->InverseTransformDirection(Velocity);
        LocalForwardVelocity = LocalVelocity.z;
        LocalAcceleration = (LocalVelocity - _prevLocalVelocity) / fixedDeltaTime;
        LocalForwardAcceleration = LocalAcceleration.z;
        VelocityMagnitude = Velocity.magnitude();
    }
    // The physics modules take the last frame's delta time (set in _Update), not the fixed step:
    // that is how the car's handling is defined.
    engine.Update(deltaTime);
    brakes.Update(deltaTime);
    downforce.Update(deltaTime);
    drift.Update(deltaTime);
}

void VehicleController::_Update() {
    // Stored first because the recovery timers below add it up, as well as the modules taking it.
    deltaTime = Time::deltaTime();
    wpTracker.Update(deltaTime);
    inputs.Update(deltaTime);
    steering.Update(deltaTime);
    brakingAssist.Update(deltaTime);
    visuals.Update(deltaTime);
    sound.Update(deltaTime);
    telemeter.Update(deltaTime);
    arcade.Update(deltaTime);
    if (Active) CheckRecovery();
}

void VehicleController::ShowWrongWay(bool show) {
    if (LevelManager* lm = LevelManager::Instance) lm->WrongWay(show);
}

// Looks for trouble in two stages. Wrong-way driving comes first and returns early, so the second
// stage rests meanwhile. That stage adds up the time the car is off its wheels or blocked and
// recovers it once the total exceeds the timeout of the cause found in this frame.
void VehicleController::CheckRecovery() {
    // Timers are held at zero during a recovery, so time gathered before the car was moved cannot
    // trigger another one right after it.
    if (Recovering) {
        shouldRecover = false;
        isWrongWay = false;
        waitForRecoverSeconds = 0;
        wrongWayCheckTimer = 0;
        ShowWrongWay(false);
        return;
    }
    if (playMode == PlayMode::Replaying || isArena) return;
    Rigidbody* rb = Rigid.get();
    const Vector3 progressPos = wpTracker.ProgressPoint.position;
    const Vector3 progressDir = wpTracker.ProgressPoint.direction;
    wrongWayCheckTimer += deltaTime;
    // The verdict is renewed about once a second and holds in between.
    if (wrongWayCheckTimer > 1.0f) {
        wrongWayCheckTimer = 0;
        const Vector3 v = rb ? rb->velocity() : Vector3::zero();
        // Both conditions are needed: the car is more than 10 m from its progress point and moves
        // within 30 degrees of straight back along the route.
        isWrongWay = Vector3::Distance(Position(), progressPos) > 10.0f && Vector3::Angle(v, progressDir) > 150.0f;
    }
    if (isWrongWay) {
        wrongWayTimer += deltaTime;
        ShowWrongWay(true);
        if (wrongWayTimer > 1.0f) {
            wrongWayTimer = 0;
            Recover();
        }
        return;
    }
    wrongWayTimer = 0;
    ShowWrongWay(false);
    const float angle = Vector3::Angle(transform()->forward(), progressDir);
    const bool blocked = angle > 75.0f || HasCollision;
    // Tested before the blocked case and at any speed, so a car that is both lifted and blocked
    // gets the shorter 1.1 s timeout.
    if (GroundedWheels() < 3) {
        shouldRecover = true;
        recoverTimeout = notGroundedRecoverTimeout;
        waitForRecoverSeconds += deltaTime;
    } else if (blocked && Speed() < recoverSpeedThreshold) {
        shouldRecover = true;
        recoverTimeout = collisionRecoverTimeout;
        // Both causes feed the same counter: 0.8 s off the ground followed by 0.5 s blocked makes
        // 1.3 s, which passes the 1.2 s limit.
        waitForRecoverSeconds += deltaTime;
    } else {
        shouldRecover = false;
        recoverTimeout = defaultRecoverTimeout;
        // A single frame of normal driving starts the wait over.
        waitForRecoverSeconds = 0;
    }
    if (waitForRecoverSeconds > recoverTimeout) Recover();
}

// Stops the body, moves it to the route position at the current progress distance, resets the
// modules and gives a forward push. Recovering then stays set for half a second, during which
// further calls are refused.
void VehicleController::Recover() {
    if (!Active || Recovering || isArena || playMode == PlayMode::Replaying) return;
    // Without a route there is nowhere to put the car.
    if (!wpTracker.Inited || !wpTracker.route) return;
    drift.EndDrift();
    // Raised before the move, so contacts reported from here on can neither start a crash nor mark
    // the car as blocked.
    Recovering = true;
    DriftFailed = true;
    Crashed = false;
    if (Delegates::OnCarRefresh.HasSubscribers()) Delegates::OnCarRefresh.Raise(false);
    Rigidbody* rb = Rigid.get();
    if (rb) {
        rb->setVelocity(Vector3::zero());
        rb->setAngularVelocity(Vector3::zero());
    }
    const Vector3 pos = wpTracker.route->GetRoutePosition(wpTracker.ProgressDistance);
    Quaternion rot = transform()->rotation();
    // The waypoint supplies the heading; without one the car keeps the rotation it had.
    if (Transform* wp = wpTracker.GetCurrentWaypoint()) rot = wp->rotation();
    if (rb) rb->Teleport(pos, rot);
    else transform()->SetPositionAndRotation(pos, rot);
    Clear();
    if (rb) {
        // The push grows with mass: a 1000 kg body gets 350, or 250 with automatic throttle.
        const float push = rb->mass() * (InputManager::AutoThrottle ? 0.25f : 0.35f);
        rb->AddForce(transform()->forward() * push, ForceMode::Acceleration);
    }
    waitForRecoverSeconds = 0;
    DriftFailed = false;
    wrongWayTimer = 0;
    ShowWrongWay(false);
    Timing::CallDelayed(0.5f, [this] { Recovering = false; }, this);
}

void VehicleController::Crash() {
    DriftFailed = true;
    drift.EndDrift();
    // Set before the call because Recover clears it once it goes ahead. If Recover refuses, for
    // example in an arena, the flag stays true.
    Crashed = true;
    Recover();
}

void VehicleController::OnCollisionEnter(const Collision& collision) {
    if (const GameObject* hit = collision.gameObject(); hit && Layers::offroad >= 0 && hit->layer() == Layers::offroad) {
        // Counted ahead of the Recovering and Active checks, so hits on a car that is not racing
        // are included.
        ++OffroadHits;
        LastOffroadHitSpeed = collision.relativeVelocity.magnitude();
    }
    sound.CollisionEnter(collision);
    Rigidbody* rb = Rigid.get();
    // Applies to contact with any layer, so an impact does not leave the car spinning.
    if (rb) rb->setAngularVelocity(Vector3::zero());
    if (Recovering || !Active) return;
    GameObject* other = collision.gameObject();
    if (!other || Layers::offroad < 0 || other->layer() != Layers::offroad) return;
    HasOffroadCollision = true;
    DriftFailed = true;
    drift.EndDrift();
    // A contact without points has no direction: it is not head-on.
    if (collision.contactCount() == 0) return;
    const Vector3 fwd = transform()->forward();
    const Vector3 pos = Position();
    // Starts above any possible angle, so the first contact replaces it. The smallest angle wins:
    // one contact point ahead of the nose is enough to make the hit head-on.
    float best = 1e9f;
    for (const ContactPoint& c : collision.contacts) best = Math::Min(best, Vector3::Angle(fwd, c.point - pos));
    // 400 is 20 m/s squared (72 km/h). A hit 10 degrees off the nose at 21 m/s gives 441 and
    // crashes; at 19 m/s it gives 361 and only ends the drift.
    if (best <= 25.0f && collision.relativeVelocity.sqrMagnitude() >= 400.0f) Crash();
}

void VehicleController::OnCollisionStay(const Collision& collision) {
    if (Recovering || !Active) {
        // Dropped so that an old contact does not count as blocking when the checks resume.
        HasCollision = false;
        return;
    }
    GameObject* other = collision.gameObject();
    HasCollision = other && Layers::offroad >= 0 && other->layer() == Layers::offroad;
    visuals.Scraping(collision);
    if (HasCollision) {
        drift.EndDrift();
        HasOffroadCollision = true;
        DriftFailed = true;
    }
}

void VehicleController::OnCollisionExit(const Collision& collision) {
    GameObject* other = collision.gameObject();
    // Leaving an object on another layer, such as the road, does not lift the flags.
    if (HasCollision && other && Layers::offroad >= 0 && other->layer() == Layers::offroad) {
        DriftFailed = false;
        HasCollision = false;
        HasOffroadCollision = false;
    }
}

void VehicleController::LockInputs(bool slowDownFast) {
    Active = false;
    inputs.SetEnabled(false);
    brakingAssist.SetEnabled(false);
    wpTracker.SetEnabled(false, 0);
    arcade.SetEnabled(false);
    // An earlier slowdown is stopped first, so two coroutines never lower the same body's speed
    // together.
    Timing::KillCoroutines(_slowDownCo);
    _slowDownCo = Timing::RunCoroutine(_SlowDown(slowDownFast), this);
}

void VehicleController::CancelSlowDown() { Timing::KillCoroutines(_slowDownCo); }

// Lowers a speed cap frame by frame until the squared speed is 3 or less, about 1.7 m/s, then
// releases the wheels and removes the remaining horizontal motion.
Routine VehicleController::_SlowDown(bool fast) {
    Ref<Rigidbody> body = Rigid;
    float s = body ? body->velocity().magnitude() : 0.0f;
    while (body && body->velocity().sqrMagnitude() > 3.0f && !inputs.Enabled) {
        // A 0.02 s frame gives 0.01 when fast and 0.005 otherwise.
        const float t = Time::deltaTime() * (fast ? 0.5f : 0.25f);
        s = Easing::OutQuad(s, 0.0f, t);
        // The clamp keeps the direction and can only reduce speed, so a car already slowed by
        // something else is not pushed back up to s.
        body->setVelocity(Vector3::ClampMagnitude(body->velocity(), s));
        co_await NextFrame{};
    }
    // Inputs enabled again means the driver has the car back, so its wheels and velocity are left
    // alone.
    if (inputs.Enabled) co_return;
    engine.ResetWheels();
    ClearVelocity();
}

void VehicleController::ClearVelocity() {
    // The vertical part stays so that a car in the air goes on falling.
    if (Rigidbody* rb = Rigid.get()) rb->setVelocity(Vector3(0, rb->velocity().y, 0));
}

void VehicleController::Pause(bool setPaused, bool fromReplay) {
    // Only a pause from a replay stops the body; an ordinary one leaves its velocity for the run
    // to continue with.
    if (setPaused && fromReplay)
        if (Rigidbody* rb = Rigid.get()) {
            rb->setVelocity(Vector3::zero());
            rb->setAngularVelocity(Vector3::zero());
        }
    // Keeps a pedal held at the moment of pausing from carrying over.
    if (setPaused) inputs.Clear();
    sound.Pause(setPaused);
}

void VehicleController::Clear() {
    if (!inited) return;
    inputs.Clear();
    steering.Clear();
    engine.Clear();
    brakes.Clear();
    downforce.Clear();
    visuals.Clear();
    sound.Clear();
    drift.Clear();
    telemeter.Clear();
    brakingAssist.Clear();
    arcade.Clear();
    ShowWrongWay(false);
}

void VehicleController::SetSoundDoppler(bool isDemo) { sound.SetDoppler(isDemo ? 1.0f : 0.0f); }
void VehicleController::SetSoundVolume(bool isOutCamera) { sound.SetVolume(isOutCamera); }
void VehicleController::OnVolumeChanged(float val) { sound.ChangeVolume(val); }
void VehicleController::SetSoundsActive(bool active) { sound.SetActive(active); }

// Paired with OnDisable, so a disabled car no longer receives option changes.
void VehicleController::OnEnable() {
    Delegates::OnVolumeChanged.Subscribe(this, &VehicleController::OnVolumeChanged);
    Delegates::OnSfxChanged.Subscribe(this, &VehicleController::SetSoundsActive);
}

void VehicleController::OnDisable() {
    Delegates::OnVolumeChanged.Unsubscribe(this, &VehicleController::OnVolumeChanged);
    Delegates::OnSfxChanged.Unsubscribe(this, &VehicleController::SetSoundsActive);
}
