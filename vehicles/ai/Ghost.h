#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "vehicles/car/IRacer.h"
#include "vehicles/route/WaypointTracker.h"
#include "vehicles/wheels/Ray.h"

class Rigidbody;
class VehicleController;

/// An AI opponent's driver. Not a physics car: it moves its root object kinematically along the
/// route, snapped onto the road by two downward rays, steering along circular arcs towards its
/// tracker's look-ahead target, with a speed ceiling held on a rubber band against the player's
/// progress. Stepped by its racer slot (AIComponent) once per physics step; ranked as a racer.
class Ghost : public Behaviour, public IRacer {
public:
    static constexpr const char* BODY_PIVOT = "{BodyPivot}";
    /// Ray points in order: a right turn takes its centre from the second, any other from the first.
    static constexpr std::array<const char*, 2> RAYCAST_POINTS = {"{RP1}", "{RP2}"};

    // Settings (the opponent template may override them).
    float cautionAngle = 70;                 // degrees of heading difference at which caution is 1
    float maxSteeringAngle = 12;             // degrees at full deflection
    float axleDistance = 1;                  // wheelbase of the turning radius, m
    float collisionDetectionInterval = 0.5f; // seconds between two side-ray checks
    uint32_t roadLayer = 0;                  // layers the ground rays hit
    uint32_t obstacleLayer = 0;              // layers the side rays hit
    KelLib::WaypointSystem::WaypointTracker wpTracker;
    Ref<Transform> bodyPivot;
    std::array<Ref<Transform>, 2> rayPoints;
    /// The car the driver races against; the level manager's player car when unset.
    Ref<VehicleController> playerCar;
    /// Called at the route's end just before the object is deactivated (its recording still whole).
    std::function<void()> onRouteEnd;

    // State.
    int topSpeedKMH = 120;  // the player's engine top speed, km/h
    float TopSpeed = 0;     // current speed ceiling, m/s
    float orgTopSpeed = 0;  // prepared speed ceiling, m/s
    float CurrentSpeed = 0;
    float desiredSpeed = 0;
    float Caution = 0;         // 0..1, how sharply the route turns ahead
    float corneringAngle = 0;  // degrees between the target's heading and the driver's
    float grip = 0.7f;
    float speedIntensity = 1;
    float minSpeedIntensity = 0, maxSpeedIntensity = 0;
    float randomInterval = 2, randomTimer = 2;
    float randomSteeringSide = 0;  // lateral sway aimed at, m towards the target's right
    float steeringSmooth = 0;      // smoothed sway
    float wallSteer = 0;           // correction from the side rays
    float currentSteeringAngle = 0;  // degrees, positive to the right
    float currentRadius = 0, innerRadius = 0;
    float neg = 1;  // +1 turning right, -1 turning left
    Vector3 selfDownwards = Vector3::down();
    Vector3 gravity, totalGravity;  // ground-snapping offset of a ray and its smoothed value, m per step
    bool grounded = false;
    float notGroundedTimer = 0;  // summed since the last recovery, not reset on landing
    float collisionDetectionTimer = 0;
    bool introSpeedFromPlayer = true;
    float introSpeedTimer = 0;
    bool recovering = false;
    bool Active = false;
    int Rank = 0;
    float diff = 0;  // own progress minus the player's, m

    /// Readies the driver for a race at speedFactor times the player's top speed.
    void Prepare(float speedFactor);
    /// Finds the body pivot when missing and levels it.
    void ResetRotation();
    /// Starts or stops driving; the tracker counts from route node `node`.
    void SetActive(bool active, int node);
    /// Forgets the opening phase's time and the rank.
    void Clear();
    void SetRank(int rank) override { Rank = rank; }
    /// Metres along the route.
    float ProgressDistance() const override { return wpTracker.ProgressDistance; }
    bool IsPlayer() const { return false; }
    /// World position of the driver's root.
    Vector3 Position() const;
    /// One physics step (called by the racer slot).
    void _FixedUpdate();
    /// A 1.2 m ray against the obstacle layers.
    bool CheckCollision(const Ray& ray, RaycastHit& hit) const;

    /// The speed ceiling the rubber band aims at for a progress difference d (own minus the
    /// player's, m) and the step's random reach r (10..14): above the prepared one when far behind,
    /// below it when ahead, the prepared one in between.
    static float CeilingAim(float d, int r, float orgTopSpeed);

    bool takesStepCallbacks() const override { return false; }  // stepped by the slot

protected:
    void Awake() override;

private:
    Ref<Transform> self_;
    Ref<Rigidbody> body_;
    bool placed_ = false;  // moved by a recovery this step: the body is put there, not swept

    VehicleController* Player() const;
    void FindBones();
    void Gravity_CollisionDetection(float deltaTime);
    void Recover(float deltaTime);
    void SetRandomValues(float deltaTime);
    void UpdateSpeedCeiling(float deltaTime);
    void Accelerate(float deltaTime);
    float CalculateSteeringRadius();
    void Move(float deltaTime);
};
