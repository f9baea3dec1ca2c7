#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"

/// The physics world as game code sees it: gravity, the layer collision matrix, ray queries
/// and the fixed step. The world steps once per fixed step (EnginePhase::PhysicsStep) with
/// stepSimulation(fixedDeltaTime, 0), then trigger and collision callbacks are dispatched.
class Physics {
public:
    /// Every layer except "Ignore Raycast" (2).
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << 2);
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    /// Plugs the step into the engine's frame loop (idempotent; again after Engine::ResetForTests).
    static void Install();
    /// Steps the world by dt seconds now and dispatches the callbacks (tests, tools).
    static void Simulate(float dt);
    /// Pushes moved transforms into the world (done before every step).
    static void SyncTransforms();

    /// Gravity, m/s² (default 0, -9.81, 0).
    static Vector3 gravity();
    static void setGravity(Vector3 g);
    /// Whether queries report triggers by default (default false: rays pass through triggers).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);

    /// Makes layers a and b pass through each other (or collide again).
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    static bool GetIgnoreLayerCollision(int a, int b);
    /// Every layer collides with every layer again.
    static void ResetLayerCollisionMatrix();

    /// Closest hit of a ray from origin along direction (normalised here) within maxDistance
    /// metres, against colliders whose object layer is in layerMask.
    static bool Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance = Math::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(Vector3 origin, Vector3 direction, float maxDistance = Math::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Every hit along the ray, nearest first.
    static std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 direction, float maxDistance = Math::Infinity,
                                              uint32_t layerMask = DefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    /// Closest hit on the segment from start to end.
    static bool Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask = DefaultRaycastLayers);

    /// Number of bodies and colliders in the world (diagnostics, tests).
    static int bodyCount();
    static int colliderCount();
};
