/*
 * Gives game code a static front to the PhysicsWorld singleton. Most calls pass straight through;
 * the layer matrix and the trigger default are static members of PhysicsWorld, so they can be set
 * before the world is created. Install hooks the step into the engine loop, and the queries
 * resolve their trigger option through Triggers first.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"

namespace {
bool g_installed = false;

bool Triggers(QueryTriggerInteraction q) {
    if (q == QueryTriggerInteraction::Collide) return true;
    if (q == QueryTriggerInteraction::Ignore) return false;
    return PhysicsWorld::hitTriggers_;
}
}  // namespace

void Physics::Install() {
    if (g_installed) return;
    g_installed = true;
    // The step length is read at each step, so a changed fixedDeltaTime takes effect at the next
    // one.
    Engine::Get().AddHook(EnginePhase::PhysicsStep, [] { PhysicsWorld::Get().Step(Time::fixedDeltaTime()); });
    // Engine::ResetForTests drops every hook after running the shutdown ones.
    Engine::Get().AddHook(EnginePhase::Shutdown, [] { g_installed = false; });
}

void Physics::Simulate(float dt) { PhysicsWorld::Get().Step(dt); }

void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }

Vector3 Physics::gravity() { return PhysicsWorld::Get().gravity(); }

void Physics::setGravity(Vector3 g) {
    // A NaN or infinite vector is ignored and the old gravity stays.
    if (g.isFinite()) PhysicsWorld::Get().setGravity(g);
}

bool Physics::queriesHitTriggers() { return PhysicsWorld::hitTriggers_; }

void Physics::setQueriesHitTriggers(bool hit) { PhysicsWorld::hitTriggers_ = hit; }

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [ignore](int row, int col) {
        if (ignore) PhysicsWorld::matrix_[row] &= ~(1u << col);
        else PhysicsWorld::matrix_[row] |= 1u << col;
    };
    set(a, b);
    set(b, a);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    // Layers outside 0..31 are reported as not ignored, in line with LayersCollide, which lets
    // them collide.
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !PhysicsWorld::LayersCollide(a, b);
}

void Physics::ResetLayerCollisionMatrix() {
    for (uint32_t& row : PhysicsWorld::matrix_) row = ~0u;
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, Triggers(triggers), &hit);
}

bool Physics::Raycast(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                      QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, maxDistance, layerMask, Triggers(triggers), nullptr);
}

std::vector<RaycastHit> Physics::RaycastAll(Vector3 origin, Vector3 direction, float maxDistance, uint32_t layerMask,
                                            QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().RaycastAll(origin, direction, maxDistance, layerMask, Triggers(triggers));
}

bool Physics::Linecast(Vector3 start, Vector3 end, RaycastHit& hit, uint32_t layerMask) {
    Vector3 d = end - start;
    float len = d.magnitude();
    // A segment without length has no direction, and dividing by len would give NaN.
    if (len <= 0.0f) return false;
    // The direction has unit length and the ray is cut at len, so hit.distance is in metres from
    // start.
    return Raycast(start, d / len, hit, len, layerMask);
}

int Physics::bodyCount() { return PhysicsWorld::Get().bodyCount(); }

int Physics::colliderCount() { return PhysicsWorld::Get().colliderCount(); }
