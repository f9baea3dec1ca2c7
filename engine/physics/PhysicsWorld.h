#pragma once
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Quaternion.h"
#include "engine/core/Ref.h"
#include "engine/physics/ContactPoint.h"
#include "engine/physics/ForceMode.h"
#include "engine/physics/RaycastHit.h"

class btBroadphaseInterface;
class btCollisionDispatcher;
class btCollisionObject;
class btDefaultCollisionConfiguration;
class btDiscreteDynamicsWorld;
class btOverlapFilterCallback;
class btSequentialImpulseConstraintSolver;
class Behaviour;
class Collider;
class RayAccelerator;
class Rigidbody;

/// The one Bullet dynamics world behind Physics, Rigidbody and Collider (engine internal).
/// Owns the registration of bodies and colliders, the transform sync, the step and the
/// contact bookkeeping that turns Bullet's manifolds into enter / stay / exit callbacks.
class PhysicsWorld {
public:
    static PhysicsWorld& Get();
    ~PhysicsWorld();

    void AddCollider(Collider* c);
    void RemoveCollider(Collider* c);
    /// Rebuilds the collider's shape (size or scale changed) and re-attaches it.
    void RefreshCollider(Collider* c);
    void AddBody(Rigidbody* rb);
    void RemoveBody(Rigidbody* rb);
    /// Recomputes the compound, centre of mass, inertia and mass properties of a body.
    void RebuildBody(Rigidbody* rb);
    /// Applies mass, damping, gravity and kinematic flags to the Bullet body.
    void ApplyBodySettings(Rigidbody* rb);
    /// Puts the Bullet body at the object's pose (after a teleport).
    void PlaceBody(Rigidbody* rb, bool resetKinematicMotion);

    void SyncTransforms();
    void Step(float dt);
    bool Raycast(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask, bool hitTriggers, RaycastHit* hit);
    std::vector<RaycastHit> RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask, bool hitTriggers);
    /// Ray queries go through our static-geometry accelerator (default) or, when off, through
    /// Bullet's own world ray test; both give the same hits (the switch is for comparisons).
    void setRayAccelerated(bool on) { rayAccelerated_ = on; }
    bool rayAccelerated() const { return rayAccelerated_; }

    Vector3 gravity() const { return gravity_; }
    void setGravity(Vector3 g);
    int bodyCount() const { return static_cast<int>(bodies_.size()); }
    int colliderCount() const { return static_cast<int>(colliders_.size()); }

    // Layer collision matrix: bit b of row a is set when a and b collide.
    static bool LayersCollide(int a, int b);
    /// True when some contact handler of the collider (enabled or not) takes trigger callbacks.
    bool HeardAsTrigger(Collider* c);
    static uint32_t matrix_[32];
    static bool hitTriggers_;

private:
    PhysicsWorld();
    void Attach(Collider* c);
    void Detach(Collider* c);
    void MakeOwnObject(Collider* c, bool trigger, Rigidbody* follow);
    Rigidbody* BodyFor(const Collider* c) const;
    void PlaceOwnObject(Collider* c);
    void CollectContacts();
    void Dispatch();
    // The behaviours that get the contact callbacks of a collider (cached on the collider).
    const std::vector<Ref<Behaviour>>& Handlers(Collider* c);
    // The accelerator, brought up to date with the world's objects (null when switched off).
    const RayAccelerator* Rays();

    using PairKey = std::pair<int, int>;  // instance ids, lower first
    struct PairContact {
        PairKey key;
        Collider* a = nullptr;  // lower instance id
        Collider* b = nullptr;
        bool trigger = false;
        bool dormant = true;               // every manifold of the pair is between resting objects
        std::vector<ContactPoint> points;  // as seen by a
        Vector3 impulse;                   // on a
    };
    struct PairState {
        PairKey key;
        Ref<Collider> a, b;
        bool trigger = false;
    };
    struct Event {
        int kind;  // 0 enter, 1 stay, 2 exit
        bool trigger;
        Ref<Collider> a, b;
        Vector3 relVel;  // b's velocity minus a's, before the step
        std::vector<ContactPoint> points;
        Vector3 impulse;
    };

    std::unique_ptr<btDefaultCollisionConfiguration> config_;
    std::unique_ptr<btCollisionDispatcher> dispatcher_;
    std::unique_ptr<btBroadphaseInterface> broadphase_;
    std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
    std::unique_ptr<btOverlapFilterCallback> filter_;
    std::unique_ptr<btDiscreteDynamicsWorld> world_;
    std::vector<Rigidbody*> bodies_;
    std::vector<Collider*> colliders_;
    std::vector<PairState> pairs_;      // contacts of the last step, by key
    std::vector<PairContact> current_;  // this step's, in manifold order (the first currentCount_)
    size_t currentCount_ = 0;
    std::vector<uint32_t> order_;       // current_ entries sorted by key, then manifold order
    std::vector<uint32_t> merged_;      // the first current_ entry of each key, by key
    std::vector<Event> events_;
    Vector3 gravity_{0, -9.81f, 0};
    bool stepping_ = false;
    unsigned seenStaticChanges_ = ~0u;  // Transform::watchedChanges() when statics were last synced
    std::unique_ptr<RayAccelerator> rays_;  // told of every object added, removed or moved by hand
    bool rayAccelerated_ = true;
};
