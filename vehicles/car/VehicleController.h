#pragma once
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/physics/ContactHandler.h"
#include "foundation/VehicleLevelSpec.h"
#include "vehicles/car/Arcade.h"
#include "vehicles/car/Brakes.h"
#include "vehicles/car/BrakingAssist.h"
#include "vehicles/car/Downforce.h"
#include "vehicles/car/Drift.h"
#include "vehicles/car/Engine.h"
#include "vehicles/car/IRacer.h"
#include "vehicles/car/PlayMode.h"
#include "vehicles/car/Sound.h"
#include "vehicles/car/Steering.h"
#include "vehicles/car/Telemeter.h"
#include "vehicles/car/Visuals.h"
#include "vehicles/controls/Inputs.h"
#include "vehicles/route/WaypointTracker.h"

class Rigidbody;

/// The player's car: owns the car modules and the route tracker, keeps the car's velocities,
/// watches for trouble (wrong way, on its side, stuck, head-on crash) and puts the car back on
/// the route, and slows it to a stop when the race takes the controls away. Not stepped by the
/// engine: the racer slot calls _FixedUpdate each physics step and _Update each frame.
class VehicleController : public Behaviour, public ContactHandler, public IRacer {
public:
    /// Step order of whatever steps a car (racer slot, drive harness): before the wheels
    /// (RaycastWheel::kExecutionOrder), which read what the controller's step set.
    static constexpr int kSlotExecutionOrder = -100;

    float LocalForwardVelocity = 0;
    Vector3 LocalVelocity;
    Vector3 Velocity;
    float VelocityMagnitude = 0;
    float fixedDeltaTime = 0.02f;
    float deltaTime = 0.02f;
    Vector3 LocalAcceleration;
    Vector3 _prevLocalVelocity;
    float LocalForwardAcceleration = 0;
    VehicleLevelSpec vehicleLevelSpec;
    bool isArena = false;
    bool inited = false;
    bool Active = false;
    PlayMode playMode = PlayMode::Playing;
    CarModules::Engine engine;
    CarModules::Inputs inputs;
    CarModules::Steering steering;
    CarModules::Brakes brakes;
    CarModules::Drift drift;
    CarModules::BrakingAssist brakingAssist;
    CarModules::Visuals visuals;
    CarModules::Sound sound;
    CarModules::Downforce downforce;
    CarModules::Telemeter telemeter;
    KelLib::WaypointSystem::WaypointTracker wpTracker;
    CarModules::Arcade arcade;
    Ref<Rigidbody> Rigid;
    Ref<Transform> Self;
    Coroutine _slowDownCo;
    bool specsSetted = false;
    bool DriftFailed = false;
    bool Crashed = false;
    bool Recovering = false;
    bool HasCollision = false;
    bool HasOffroadCollision = false;
    float waitForRecoverSeconds = 0;
    float wrongWayCheckTimer = 0;
    float wrongWayTimer = 0;
    float recoverTimeout = 1.5f;
    bool shouldRecover = false;
    bool isWrongWay = false;
    int Rank = 0;
    /// Collisions with the off-road layer begun so far, and the relative speed of the last, m/s
    /// (what the crash sound listens to; the telemetry writes both).
    int OffroadHits = 0;
    float LastOffroadHitSpeed = 0;

    static constexpr float notGroundedRecoverTimeout = 1.1f;
    static constexpr float collisionRecoverTimeout = 1.2f;
    static constexpr float defaultRecoverTimeout = 1.5f;
    static constexpr float recoverSpeedThreshold = 3.0f;

    /// Absolute forward speed, m/s.
    float Speed() const { return Math::Abs(LocalForwardVelocity); }
    float SpeedSigned() const { return LocalForwardVelocity; }
    bool MovingReverseDir() const { return LocalForwardVelocity < -0.1f; }
    /// Speed over the (reverse) top speed, 0..1.
    float SpeedFactor() const;
    int GroundedWheels() const { return engine.GroundedWheels; }
    bool IsDrifting() const { return drift.IsDrifting; }
    bool IsDemo() const { return playMode == PlayMode::Replaying; }
    virtual bool IsPlayer() const { return true; }
    float ProgressDistance() const override { return wpTracker.ProgressDistance; }
    virtual Vector3 Position() const;
    /// Length along world z of the body mesh's bounds, m (0 without a body mesh).
    float ExtendZ() const;

    /// The template's validation pass: every module finds its child objects and wheels.
    void Validate();
    /// One-time set-up; a second call only updates playMode and isArena.
    void Initialize(PlayMode playMode, bool isArena, const VehicleLevelSpec& spec);
    /// Applies a technical level (torque, top speed, curve, drift limit, speed multiplier).
    void SetVehicleSpec(const VehicleLevelSpec& spec);
    /// Starts or stops racing; the tracker counts progress from route node nodeIndex.
    virtual void SetActive(bool active, int nodeIndex);
    /// Driving assist on or off; ignored in arena runs and replays.
    void SetDrivingAssistState(bool state);
    /// Physics-step entry (called by the racer slot).
    void _FixedUpdate();
    /// Frame entry (called by the racer slot).
    void _Update();
    /// Takes the controls away and slows the car to a stop (fast: twice the rate).
    void LockInputs(bool slowDownFast);
    void CancelSlowDown();
    /// Keeps only the vertical part of the body's velocity.
    void ClearVelocity();
    void Pause(bool setPaused, bool fromReplay);
    /// Resets every module (after Initialize only).
    virtual void Clear();
    /// Puts the car back on the route at its progress point (refused when not possible).
    void Recover();
    void Crash();
    void SetSoundDoppler(bool isDemo);
    void SetSoundVolume(bool isOutCamera);
    void OnVolumeChanged(float val);
    void SetSoundsActive(bool active);
    void SetRank(int rank) override { Rank = rank; }

    bool HearsTriggers() const override { return false; }  // its wheels' overlaps cost nothing
    void OnCollisionEnter(const Collision& collision) override;
    void OnCollisionStay(const Collision& collision) override;
    void OnCollisionExit(const Collision& collision) override;

    /// Direction of travel for the assists: the body's velocity above 10 % of top speed, else
    /// the car's forward axis.
    Vector3 TravelDirection() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void CheckRecovery();
    void ShowWrongWay(bool show);
    Routine _SlowDown(bool fast);
};
