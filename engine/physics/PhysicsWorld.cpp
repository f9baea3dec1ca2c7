/*
 * Runs the Bullet world behind colliders and rigid bodies: it registers them, keeps Bullet's poses
 * in step with the transforms, steps the simulation, reports contacts and answers ray queries. A
 * solid collider under a registered body becomes a child of that body's compound, while triggers
 * and static colliders get a collision object of their own. Step first pushes transforms in,
 * simulates, writes poses back, compares this step's touching pairs with the last step's, and then
 * calls the handlers. Bullet holds raw pointers to shapes and objects, so these are taken out of
 * the world or compound before they are freed.
 */
#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxMeshCollisionAlgorithm.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ContactHandler.h"
#include "engine/physics/RayAccelerator.h"
#include "engine/physics/Rigidbody.h"

// Bit b of row a is set when layers a and b collide. AnyLayersCollide reads the rows of one side
// only, so the matrix has to stay symmetric.
uint32_t PhysicsWorld::matrix_[32] = {
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u};
bool PhysicsWorld::hitTriggers_ = false;

namespace {
// Casts of a collision object's user pointer are chosen by this index, so pointer and index must
// be set together.
constexpr int kColliderObject = 1;  // user pointer is a Collider
constexpr int kBodyObject = 2;      // user pointer is a Rigidbody
// Points closer than this count as touching (the designer's engine's contact offset), metres.
constexpr float kContactOffset = 0.01f;
// Queries may ask for an infinite distance, but Bullet needs a finite end point; longer rays are
// cut to this many metres.
constexpr float kRayLimit = 100000.0f;

btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion ToBt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
btTransform Pose(Vector3 p, const Quaternion& q) { return btTransform(ToBt(q), ToBt(p)); }

// Shapes are built from the absolute scale, so a mirrored object gets the same shape as an
// unmirrored one. The shape's centre is scaled with the sign kept and so lands on the mirrored
// side.
Vector3 AbsScale(const Transform* t) {
    Vector3 s = t->lossyScale();
    return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
}

// Gives null for a static collider and for a trigger without a body, which is how PairFilter tells
// them from moving things.
Rigidbody* OwnerBody(const btCollisionObject* o) {
    if (o->getUserIndex() == kBodyObject) return static_cast<Rigidbody*>(o->getUserPointer());
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer())->attachedRigidbody();
    return nullptr;
}

bool IsTriggerObject(const btCollisionObject* o) {
    return o->getUserIndex() == kColliderObject && static_cast<Collider*>(o->getUserPointer())->isTrigger();
}

// Layers present on a collision object, as a bit set.
uint32_t LayerBits(const btCollisionObject* o) {
    if (o->getUserIndex() == kColliderObject)
        return 1u << static_cast<Collider*>(o->getUserPointer())->gameObject()->layer();
    if (o->getUserIndex() == kBodyObject) {
        uint32_t bits = 0;
        // A body with colliders on layers 0 and 3 gives 1 | 8 = 9.
        for (Collider* c : static_cast<Rigidbody*>(o->getUserPointer())->colliders()) bits |= 1u << c->gameObject()->layer();
        return bits;
    }
    return 0;
}

// A coarse test that passes when one layer of a collides with one of b. For bodies with mixed
// layers, ChildPairCallback and CollectContacts decide again per collider.
bool AnyLayersCollide(uint32_t a, uint32_t b) {
    for (int i = 0; i < 32; ++i)
        if ((a >> i & 1u) && (PhysicsWorld::matrix_[i] & b)) return true;
    return false;
}

// Structural pair rules (fixed for the life of a broadphase pair): something must move, parts of
// one body never meet, and two kinematic/static solids need no contacts.
struct PairFilter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        auto* o0 = static_cast<btCollisionObject*>(p0->m_clientObject);
        auto* o1 = static_cast<btCollisionObject*>(p1->m_clientObject);
        Rigidbody* b0 = OwnerBody(o0);
        Rigidbody* b1 = OwnerBody(o1);
        if (!b0 && !b1) return false;
        // Also keeps a trigger from reporting the body it follows.
        if (b0 == b1) return false;
        // The rule for solids does not apply to triggers, so a kinematic body can still set one
        // off.
        if (!IsTriggerObject(o0) && !IsTriggerObject(o1)) {
            bool dyn0 = b0 && !b0->isKinematic();
            bool dyn1 = b1 && !b1->isKinematic();
            if (!dyn0 && !dyn1) return false;
        }
        return true;
    }
};

// Layer rules are checked every step, since an object's layer may change while pairs persist.
void LayerNearCallback(btBroadphasePair& pair, btCollisionDispatcher& dispatcher, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    // The manifolds are left as they are here, so CollectContacts still finds the old points and
    // the contact of two resting objects does not end.
    if (!dispatcher.needsCollision(o0, o1)) return;  // both at rest: Bullet would skip it too
    // A trigger overlap between two plain objects (a car's wheel sensor on the road) that no
    // handler on either side hears is not worth a narrow phase.
    if (o0->getUserIndex() == kColliderObject && o1->getUserIndex() == kColliderObject &&
        (IsTriggerObject(o0) || IsTriggerObject(o1))) {
        PhysicsWorld& world = PhysicsWorld::Get();
        if (!world.HeardAsTrigger(static_cast<Collider*>(o0->getUserPointer())) &&
            !world.HeardAsTrigger(static_cast<Collider*>(o1->getUserPointer()))) {
            // Points from earlier steps would otherwise stay in the manifold and keep the overlap
            // alive in CollectContacts. The algorithm is null until the pair has been through a
            // narrow phase.
            if (pair.m_algorithm) {
                btManifoldArray manifolds;
                pair.m_algorithm->getAllContactManifolds(manifolds);
                for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
            }
            return;
        }
    }
    // Clearing the points makes a contact end when a layer changes while the two objects touch;
    // the solver also stops acting on them.
    if (!AnyLayersCollide(LayerBits(o0), LayerBits(o1))) {
        if (pair.m_algorithm) {
            btManifoldArray manifolds;
            pair.m_algorithm->getAllContactManifolds(manifolds);
            for (int i = 0; i < manifolds.size(); ++i) manifolds[i]->clearManifold();
        }
        return;
    }
    btCollisionDispatcher::defaultNearCallback(pair, dispatcher, info);
}

Collider* ShapeCollider(const btCollisionShape* s) { return static_cast<Collider*>(s->getUserPointer()); }

// Bullet asks this for a compound's child shapes before it tests them against each other. Shapes
// without a collider pointer are let through.
bool ChildPairCallback(const btCollisionShape* s0, const btCollisionShape* s1) {
    Collider* c0 = ShapeCollider(s0);
    Collider* c1 = ShapeCollider(s1);
    if (!c0 || !c1) return true;
    return PhysicsWorld::LayersCollide(c0->gameObject()->layer(), c1->gameObject()->layer());
}

// A mesh triangle reaches this as a temporary shape without a user pointer, so the collider is
// then taken from the collision object. For a body, the first collider is the last resort.
Collider* WrapCollider(const btCollisionObjectWrapper* w) {
    if (Collider* c = ShapeCollider(w->getCollisionShape())) return c;
    const btCollisionObject* o = w->getCollisionObject();
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto& kids = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
        if (!kids.empty()) return kids.front();
    }
    return nullptr;
}

// Friction and bounciness are averaged per collider pair, as the game's tuning assumes.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int, const btCollisionObjectWrapper* w1,
                  int, int) {
    Collider* c0 = WrapCollider(w0);
    Collider* c1 = WrapCollider(w1);
    float f0 = c0 ? c0->friction() : 0.6f, f1 = c1 ? c1->friction() : 0.6f;
    float b0 = c0 ? c0->bounciness() : 0.0f, b1 = c1 ? c1->bounciness() : 0.0f;
    cp.m_combinedFriction = 0.5f * (f0 + f1);
    cp.m_combinedRestitution = 0.5f * (b0 + b1);
    return true;
}

// The collider a manifold point belongs to on one side.
Collider* PointCollider(const btCollisionObject* o, int index) {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto& kids = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
        // For a compound, Bullet stores the child index in the point. This needs colliders() to
        // list the colliders in the order in which RebuildBody added the child shapes.
        if (index >= 0 && index < static_cast<int>(kids.size())) return kids[static_cast<size_t>(index)];
        if (!kids.empty()) return kids.front();
    }
    return nullptr;
}

Collider* RayCollider(const btCollisionObject* o, const btCollisionWorld::LocalShapeInfo* info) {
    if (o->getUserIndex() == kColliderObject) return static_cast<Collider*>(o->getUserPointer());
    if (o->getUserIndex() == kBodyObject) {
        auto& kids = static_cast<Rigidbody*>(o->getUserPointer())->colliders();
        // On a compound, Bullet passes the child index in m_triangleIndex. An index out of range
        // gives null, which RayFilter refuses, with no fallback to the first collider.
        int i = info ? info->m_triangleIndex : 0;
        if (i >= 0 && i < static_cast<int>(kids.size())) return kids[static_cast<size_t>(i)];
    }
    return nullptr;
}

struct RayFilter {
    uint32_t mask;
    bool triggers;
    bool Accept(const Collider* c) const {
        if (!c) return false;
        if (c->isTrigger() && !triggers) return false;
        return (mask >> c->gameObject()->layer()) & 1u;
    }
    // The broad stage lets a body pass when one of its layers is in the mask. addSingleResult then
    // applies Accept to the collider that was really hit.
    bool Broad(const btBroadphaseProxy* p) const {
        auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
        if (o->getUserIndex() == kColliderObject) return Accept(static_cast<Collider*>(o->getUserPointer()));
        return (LayerBits(o) & mask) != 0;
    }
};

struct ClosestRay : btCollisionWorld::ClosestRayResultCallback {
    ClosestRay(const btVector3& a, const btVector3& b, RayFilter f) : ClosestRayResultCallback(a, b), filter(f) {}
    RayFilter filter;
    Collider* collider = nullptr;
    int triangle = -1;
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Broad(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = RayCollider(r.m_collisionObject, r.m_localShapeInfo);
        // Returning the fraction unchanged leaves the ray at its present length, so a refused
        // collider does not hide what lies behind it.
        if (!filter.Accept(c)) return m_closestHitFraction;
        collider = c;
        // For a body, m_triangleIndex is the child index and not a mesh triangle, so -1 is
        // reported.
        triangle = (r.m_collisionObject->getUserIndex() == kColliderObject && r.m_localShapeInfo)
                       ? r.m_localShapeInfo->m_triangleIndex
                       : -1;
        return ClosestRayResultCallback::addSingleResult(r, normalInWorldSpace);
    }
};

struct AllRays : btCollisionWorld::RayResultCallback {
    AllRays(const btVector3& a, const btVector3& b, RayFilter f, float len) : from(a), to(b), filter(f), length(len) {}
    btVector3 from, to;
    RayFilter filter;
    float length;
    std::vector<RaycastHit> hits;
    bool needsCollision(btBroadphaseProxy* p) const override { return filter.Broad(p); }
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        Collider* c = RayCollider(r.m_collisionObject, r.m_localShapeInfo);
        if (!filter.Accept(c)) return m_closestHitFraction;
        RaycastHit h;
        h.collider = c;
        // The hit fraction runs from 0 to 1 along the ray: 0.2 on a 50 m ray is 10 m.
        h.distance = r.m_hitFraction * length;
        h.point = FromBt(from.lerp(to, r.m_hitFraction));
        btVector3 n = normalInWorldSpace ? r.m_hitNormalLocal
                                         : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = FromBt(n).normalized();
        h.triangleIndex = (r.m_collisionObject->getUserIndex() == kColliderObject && r.m_localShapeInfo)
                              ? r.m_localShapeInfo->m_triangleIndex
                              : -1;
        hits.push_back(h);
        // hasHit() looks at this member, which the base class leaves to the callback to set.
        m_collisionObject = r.m_collisionObject;
        return m_closestHitFraction;  // keep going
    }
};

// Through the accelerator when there is one, else Bullet's world ray test. Triggers are the
// objects without contact response; a filter that refuses triggers lets the accelerator skip them.
void CastRay(const btCollisionWorld& world, const RayAccelerator* rays, const btVector3& from, const btVector3& to,
             btCollisionWorld::RayResultCallback& cb, const RayFilter& filter) {
    if (rays) rays->RayTest(world, from, to, cb, filter.triggers);
    else world.rayTest(from, to, cb);
}

// The drag law of the tuning (v *= 1 / (1 + dt·drag) per step) as Bullet's damping (v *= (1 - d)^dt).
float DragToDamping(float drag, float dt) {
    if (drag <= 0.0f || dt <= 0.0f) return 0.0f;
    float perStep = 1.0f / (1.0f + dt * drag);
    return std::clamp(1.0f - std::pow(perStep, 1.0f / dt), 0.0f, 1.0f);
}

// Bullet refreshes the boxes of active objects by walking every object in the world, static
// ones included. Only bodies move during a step: a trigger that follows a body is placed (and its
// box refreshed) by hand before the step, so walk the moving bodies alone.
class MovingAabbWorld final : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void updateAabbs() override {
        BT_PROFILE("updateAabbs");
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->isActive() && body->getBroadphaseHandle()) updateSingleAabb(body);
        }
    }
    // A sleeping body has no velocity: its predicted pose is where it lies, so skip the work.
    void predictUnconstraintMotion(btScalar timeStep) override {
        BT_PROFILE("predictUnconstraintMotion");
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            // Kinematic bodies are placed by PlaceBody or by a move target, so there is nothing to
            // predict for them.
            if (body->isStaticOrKinematicObject() || !body->isActive()) continue;
            body->applyDamping(timeStep);
            body->predictIntegratedTransform(timeStep, body->getInterpolationWorldTransform());
        }
    }
    // Only rigid bodies have a kinematic state, and those are all in the moving list.
    void saveKinematicState(btScalar timeStep) override {
        BT_PROFILE("saveKinematicState");
        for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
            btRigidBody* body = m_nonStaticRigidBodies[i];
            if (body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
                body->saveKinematicState(timeStep);
        }
    }
};

// Logs a std::exception and returns, so one failing handler does not keep the others from being
// called.
void CallGuarded(const char* what, Behaviour* b, const std::function<void()>& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Error(std::string(what) + " of '" + b->name() + "' failed: " + e.what());
    }
}
}  // namespace

bool PhysicsWorld::LayersCollide(int a, int b) {
    // Layers outside the matrix collide with everything, which also keeps the shift and the array
    // index in range.
    if (a < 0 || a > 31 || b < 0 || b > 31) return true;
    return (matrix_[a] >> b) & 1u;
}

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld world;
    return world;
}

PhysicsWorld::PhysicsWorld() {
    // The default pools hold 4096 manifolds and algorithms each, written through when made; a
    // race keeps a few dozen, and any beyond the pools come from the heap.
    btDefaultCollisionConstructionInfo pools;
    pools.m_defaultMaxPersistentManifoldPoolSize = 256;
    pools.m_defaultMaxCollisionAlgorithmPoolSize = 256;
    config_ = std::make_unique<btDefaultCollisionConfiguration>(pools);
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    dispatcher_->setNearCallback(&LayerNearCallback);
    // Boxes (car bodies, props) against track meshes skip the triangles they cannot touch.
    static BoxMeshCollisionAlgorithm::CreateFunc<false> boxMesh;
    // The dispatcher keeps pointers to these creators, so they are static and outlive it.
    static BoxMeshCollisionAlgorithm::CreateFunc<true> meshBox;
    // Bullet looks the creator up by the ordered pair of shape types, so both orders are
    // registered; the template argument tells the algorithm which body is the box.
    dispatcher_->registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, TRIANGLE_MESH_SHAPE_PROXYTYPE, &boxMesh);
    dispatcher_->registerCollisionCreateFunc(TRIANGLE_MESH_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &meshBox);
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    auto world = std::make_unique<MovingAabbWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(), config_.get());
    world_ = std::move(world);
    filter_ = std::make_unique<PairFilter>();
    rays_ = std::make_unique<RayAccelerator>();
    // Bullet consults the filter when a pair is formed, so it is set before objects are added.
    world_->getPairCache()->setOverlapFilterCallback(filter_.get());
    world_->setGravity(ToBt(gravity_));
    // Static objects keep their boxes; only moving ones are refreshed each step.
    world_->setForceUpdateAllAabbs(false);
    // These hooks are globals in Bullet, shared by the whole process; the destructor clears them.
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairCallback;
    gCompoundCompoundChildShapePairCallback = &ChildPairCallback;
}

PhysicsWorld::~PhysicsWorld() {
    // Components may outlive the world at process exit; they find it gone through the lists.
    for (Collider* c : colliders_) {
        if (c->object_) world_->removeCollisionObject(c->object_.get());
        // With the flag down, a collider destroyed later does not call back into a world that is
        // gone.
        c->registered_ = false;
    }
    for (Rigidbody* rb : bodies_) {
        if (rb->body_ && rb->body_->isInWorld()) world_->removeRigidBody(rb->body_.get());
        rb->registered_ = false;
    }
    gContactAddedCallback = nullptr;
    gCompoundChildShapePairCallback = nullptr;
    gCompoundCompoundChildShapePairCallback = nullptr;
}

void PhysicsWorld::setGravity(Vector3 g) {
    gravity_ = g;
    world_->setGravity(ToBt(g));
    // Bullet's own setGravity passes over sleeping bodies, so the value is also set on each body
    // here.
    for (Rigidbody* rb : bodies_) ApplyBodySettings(rb);
}

// Walks up from the collider's own object to the nearest body that is registered. An unregistered
// body is passed over, so its colliders go to the next one up or become static.
Rigidbody* PhysicsWorld::BodyFor(const Collider* c) const {
    for (Transform* t = c->transform(); t; t = t->parent())
        if (Rigidbody* rb = t->gameObject()->GetComponent<Rigidbody>(); rb && rb->registered_) return rb;
    return nullptr;
}

// Adding twice does nothing. worldIndex_ records the slot so that removal needs no search.
void PhysicsWorld::AddCollider(Collider* c) {
    if (c->registered_) return;
    c->registered_ = true;
    c->worldIndex_ = static_cast<int>(colliders_.size());
    colliders_.push_back(c);
    Attach(c);
}

void PhysicsWorld::RemoveCollider(Collider* c) {
    if (!c->registered_) return;
    // Detach comes before the shape is freed, because the collision object or the compound still
    // points at it.
    Detach(c);
    c->shape_.reset();
    int i = c->worldIndex_;
    // The last entry fills the gap: removing slot 1 of 5 moves slot 4 to 1 and updates its index.
    // When c is itself the last, it is written onto itself, which is why its index is set to -1
    // afterwards.
    colliders_[static_cast<size_t>(i)] = colliders_.back();
    colliders_[static_cast<size_t>(i)]->worldIndex_ = i;
    colliders_.pop_back();
    c->worldIndex_ = -1;
    c->registered_ = false;
}

// Rebuilds in place without touching colliders_, so a loop over that list may call it.
void PhysicsWorld::RefreshCollider(Collider* c) {
    if (!c->registered_) return;
    Detach(c);
    c->shape_.reset();
    Attach(c);
}

void PhysicsWorld::Attach(Collider* c) {
    Rigidbody* rb = BodyFor(c);
    c->attached_ = rb;
    c->handlersStamp_ = 0;  // the body's object may differ now
    // A collider that only changes owner keeps its shape. RefreshCollider resets the shape first
    // to force a new one at the present scale.
    if (!c->shape_) {
        c->builtScale_ = AbsScale(c->transform());
        c->shape_ = c->BuildShape(c->builtScale_);
        c->shape_->setUserPointer(c);
    }
    // The no-response flag belongs to a whole collision object, so a trigger cannot be a child of
    // a solid compound and gets an object of its own, even under a body.
    if (c->isTrigger_ || !rb) {
        MakeOwnObject(c, c->isTrigger_, rb);
        if (rb) rb->triggers_.push_back(c);
    } else {
        if (c->shape_->isConcave())
            Log::Warning("MeshCollider '" + c->name() + "' on a moving body should be convex; it will not collide");
        rb->children_.push_back(c);
        RebuildBody(rb);
    }
}

void PhysicsWorld::Detach(Collider* c) {
    if (c->object_) {
        // Undoes the Watch(true) of MakeOwnObject, which is called for static objects only.
        if (c->object_->isStaticObject()) c->ownTransform_->Watch(false);
        rays_->Changed(c->object_.get());
        world_->removeCollisionObject(c->object_.get());
        c->object_.reset();
    }
    if (Rigidbody* rb = c->attached_) {
        std::erase(rb->triggers_, c);
        auto it = std::find(rb->children_.begin(), rb->children_.end(), c);
        if (it != rb->children_.end()) {
            rb->children_.erase(it);
            // Takes the shape out of the compound and shifts the child indices of the remaining
            // colliders, so it must run before the caller frees the shape.
            RebuildBody(rb);
        }
    }
    c->attached_ = nullptr;
    c->childIndex_ = -1;
    c->handlersStamp_ = 0;
}

// Creates the collision object for a trigger or a static collider. With a body to follow it is
// kinematic, otherwise static; the other methods tell the two apart by that flag.
void PhysicsWorld::MakeOwnObject(Collider* c, bool trigger, Rigidbody* follow) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(c->shape_.get());
    o->setUserPointer(c);
    o->setUserIndex(kColliderObject);
    int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (follow) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags |= btCollisionObject::CF_STATIC_OBJECT;
    o->setCollisionFlags(flags);
    o->setFriction(c->friction_);
    o->setRestitution(c->bounciness_);
    c->object_ = std::move(o);
    c->ownTransform_ = c->transform();
    if (!follow) c->ownTransform_->Watch(true);  // static: SyncTransforms looks when it moves
    // Placed before it is added, so its first broadphase box is already in the right spot.
    PlaceOwnObject(c);
    // Triggers that follow a body move every step; static objects sleep and are moved by hand.
    c->object_->forceActivationState(follow ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world_->addCollisionObject(c->object_.get());
    rays_->Changed(c->object_.get());
}

void PhysicsWorld::PlaceOwnObject(Collider* c) {
    Transform* t = c->transform();
    Quaternion r = t->rotation();
    // The offset is scaled first and then rotated: a centre of (0, 1, 0) at scale 2 lies 2 m along
    // the object's own y axis.
    Vector3 center = Vector3::Scale(c->shapeCenter(), t->lossyScale());
    btTransform pose = Pose(t->position() + r * center, r);
    c->object_->setWorldTransform(pose);
    c->object_->setInterpolationWorldTransform(pose);
    if (c->object_->getBroadphaseHandle()) world_->updateSingleAabb(c->object_.get());
    rays_->MoversMoved();
    c->syncedVersion_ = t->version();
    if (!c->attached_) rays_->Changed(c->object_.get());  // a static object's box changed
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
    if (rb->registered_) return;
    // Set before the loop over the colliders below, since BodyFor accepts registered bodies only.
    rb->registered_ = true;
    rb->worldIndex_ = static_cast<int>(bodies_.size());
    bodies_.push_back(rb);
    if (!rb->compound_) rb->compound_ = std::make_unique<btCompoundShape>(true, 4);
    if (!rb->body_) {
        // No motion state is given, so PlaceBody and Step copy the poses by hand. The inertia is
        // temporary; ApplyBodySettings replaces it through RebuildBody below.
        btRigidBody::btRigidBodyConstructionInfo info(rb->mass_, nullptr, rb->compound_.get(), btVector3(1, 1, 1));
        rb->body_ = std::make_unique<btRigidBody>(info);
        rb->body_->setUserPointer(rb);
        rb->body_->setUserIndex(kBodyObject);
    }
    // Colliders of the subtree that now belong to this body move over from wherever they were.
    for (Collider* c : rb->gameObject()->GetComponentsInChildren<Collider>(true))
        if (c->registered_ && BodyFor(c) == rb && c->attached_ != rb) {
            Detach(c);
            Attach(c);
        }
    // Needed for a body without colliders too, as it also applies the settings. It must come
    // before addRigidBody, which sorts the body into Bullet's lists and filter groups by its
    // flags.
    RebuildBody(rb);
    PlaceBody(rb, true);
    rb->syncedVersion_ = rb->transform()->version();
    world_->addRigidBody(rb->body_.get());
    rays_->Changed(rb->body_.get());
    ApplyBodySettings(rb);
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
    if (!rb->registered_) return;
    if (rb->body_->isInWorld()) world_->removeRigidBody(rb->body_.get());
    rays_->Changed(rb->body_.get());
    // From here on BodyFor skips this body, so the Attach calls below find the next owner.
    rb->registered_ = false;
    int i = rb->worldIndex_;
    bodies_[static_cast<size_t>(i)] = bodies_.back();
    bodies_[static_cast<size_t>(i)]->worldIndex_ = i;
    bodies_.pop_back();
    rb->worldIndex_ = -1;
    // Its colliders fall back to the next body up or become static.
    std::vector<Collider*> moving = rb->children_;
    moving.insert(moving.end(), rb->triggers_.begin(), rb->triggers_.end());
    // Both lists and the compound are emptied before the colliders move on, so the unused body
    // keeps no pointers to shapes it no longer holds.
    rb->children_.clear();
    rb->triggers_.clear();
    if (rb->compound_)
        while (rb->compound_->getNumChildShapes() > 0)
            rb->compound_->removeChildShapeByIndex(rb->compound_->getNumChildShapes() - 1);
    for (Collider* c : moving) {
        // A trigger's object was made to follow this body. It is made anew because it may become
        // static, while the shape itself is kept.
        if (c->object_) {
            rays_->Changed(c->object_.get());
            world_->removeCollisionObject(c->object_.get());
            c->object_.reset();
        }
        c->attached_ = nullptr;
        c->childIndex_ = -1;
        c->handlersStamp_ = 0;
        if (c->registered_) Attach(c);
    }
}

// Refills the compound from children_ and derives centre of mass and inertia, unless they were set
// explicitly. Bullet takes a body's origin as its centre of mass, so the children are shifted by
// -com_ and the body is placed again afterwards.
void PhysicsWorld::RebuildBody(Rigidbody* rb) {
    if (!rb->compound_) return;
    btCompoundShape* comp = rb->compound_.get();
    while (comp->getNumChildShapes() > 0) comp->removeChildShapeByIndex(comp->getNumChildShapes() - 1);

    Transform* t = rb->transform();
    const Quaternion inv = Quaternion::Inverse(t->rotation());
    const Vector3 origin = t->position();
    struct Part {
        Vector3 rel;
        Quaternion rot;
        float volume;
        Collider* c;
    };
    std::vector<Part> parts;
    float total = 0.0f;
    Vector3 centroid{};
    for (Collider* c : rb->children_) {
        Transform* ct = c->transform();
        Quaternion cr = ct->rotation();
        Vector3 centre = ct->position() + cr * Vector3::Scale(c->shapeCenter(), ct->lossyScale());
        // The lower bound keeps total above zero when a part has no volume, such as a mesh
        // collider without triangles.
        Part p{inv * (centre - origin), inv * cr, std::max(c->volume(), 1e-6f), c};
        total += p.volume;
        centroid += p.rel * p.volume;
        parts.push_back(p);
    }
    // The average of the part centres weighted by volume: volume 1 at x = 0 and volume 3 at x = 2
    // give 6 / 4 = 1.5, so the children end up at -1.5 and 0.5.
    if (!rb->comExplicit_) rb->com_ = total > 0.0f ? centroid / total : Vector3::zero();
    for (size_t i = 0; i < parts.size(); ++i) {
        comp->addChildShape(Pose(parts[i].rel - rb->com_, parts[i].rot), parts[i].c->shape_.get());
        // childIndex_ has to match the position in the compound; bounds() and SyncTransforms use
        // it to find the child transform.
        parts[i].c->childIndex_ = static_cast<int>(i);
        parts[i].c->syncedVersion_ = parts[i].c->transform()->version();
    }
    if (!rb->inertiaExplicit_) {
        if (parts.empty()) {
            // The inertia of a solid cube with 1 m sides: m * (1 + 1) / 12 = m / 6.
            rb->inertia_ = Vector3::one() * (rb->mass_ / 6.0f);
        } else {
            btMatrix3x3 sum(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (const Part& p : parts) {
                // Density is taken as uniform, so each part gets mass in proportion to its volume.
                float m = rb->mass_ * p.volume / total;
                btVector3 local(0, 0, 0);
                p.c->shape_->calculateLocalInertia(m, local);
                btMatrix3x3 r(ToBt(p.rot));
                btMatrix3x3 d(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
                // Turns the part's diagonal inertia from its own axes into those of the body.
                btMatrix3x3 rotated = r * d * r.transpose();
                btVector3 off = ToBt(p.rel - rb->com_);
                float dd = off.dot(off);
                for (int a = 0; a < 3; ++a)
                    for (int b = 0; b < 3; ++b)
                        sum[a][b] += rotated[a][b] + m * ((a == b ? dd : 0.0f) - off[a] * off[b]);
            }
            // Bullet takes the moments along the body's axes, so just the diagonal is used. The
            // lower bound keeps them above zero, because Bullet reads a zero as infinite inertia.
            rb->inertia_ = {std::max(sum[0][0], 1e-6f), std::max(sum[1][1], 1e-6f), std::max(sum[2][2], 1e-6f)};
        }
    }
    if (rb->body_) {
        ApplyBodySettings(rb);
        PlaceBody(rb, false);
        if (rb->body_->getBroadphaseHandle()) {
            // Algorithms cached for the pairs were made for the old list of children, so they are
            // dropped and made again at the next step.
            world_->getPairCache()->cleanProxyFromPairs(rb->body_->getBroadphaseHandle(), dispatcher_.get());
            world_->updateSingleAabb(rb->body_.get());
            rays_->MoversMoved();
        }
    }
}

// Pushes the settings of rb to Bullet. It may be called repeatedly, and does nothing before the
// body exists.
void PhysicsWorld::ApplyBodySettings(Rigidbody* rb) {
    btRigidBody* b = rb->body_.get();
    if (!b) return;
    int flags = b->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
    if (rb->isKinematic_) {
        // A mass of 0 makes Bullet mark the body as static. The flags were read before this and
        // are written back after it, which leaves the body kinematic and not static.
        b->setMassProps(0, btVector3(0, 0, 0));
        flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else {
        b->setMassProps(rb->mass_, ToBt(rb->inertia_));
        flags &= ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    }
    b->setCollisionFlags(flags);
    b->updateInertiaTensor();
    if (rb->useGravity_ && !rb->isKinematic_) {
        b->setFlags(b->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(ToBt(gravity_));
    } else {
        // The flag stops the world from handing its own gravity to the body when the body is added
        // or the world's gravity changes.
        b->setFlags(b->getFlags() | BT_DISABLE_WORLD_GRAVITY);
        b->setGravity(btVector3(0, 0, 0));
    }
    const float dt = Time::fixedDeltaTime();
    b->setDamping(DragToDamping(rb->drag_, dt), DragToDamping(rb->angularDrag_, dt));
    rb->dampingDt_ = dt;
    b->setAngularFactor(rb->freezeRotation_ ? 0.0f : 1.0f);
    if (rb->sleepThreshold_ > 0.0f && !rb->isKinematic_) {
        b->setSleepingThresholds(rb->sleepThreshold_, rb->sleepThreshold_);
        // Ends the never-sleep state only; a body that is already asleep stays asleep.
        if (b->getActivationState() == DISABLE_DEACTIVATION) b->forceActivationState(ACTIVE_TAG);
    } else {
        // A threshold of 0 or less means that the body never sleeps, and the same holds for
        // kinematic bodies.
        b->setSleepingThresholds(0, 0);
        b->forceActivationState(DISABLE_DEACTIVATION);
    }
}

void PhysicsWorld::PlaceBody(Rigidbody* rb, bool resetKinematicMotion) {
    btRigidBody* b = rb->body_.get();
    if (!b) return;
    Transform* t = rb->transform();
    Quaternion r = t->rotation();
    // Bullet's pose is that of the centre of mass, the transform's that of the object's origin.
    // Step applies the reverse when it writes poses back.
    btTransform pose = Pose(t->position() + r * rb->com_, r);
    // Bullet derives a kinematic body's velocity from the distance between its interpolation pose
    // and its world pose. Setting the world pose alone keeps that motion; setting both, as below,
    // makes the move a jump without velocity.
    if (rb->isKinematic_ && !resetKinematicMotion) {
        b->setWorldTransform(pose);
    } else {
        b->setCenterOfMassTransform(pose);
        b->setInterpolationWorldTransform(pose);
        if (!rb->isKinematic_) b->activate(true);  // moved by hand: it must react to where it is now
    }
    if (b->getBroadphaseHandle()) world_->updateSingleAabb(b);
    rays_->MoversMoved();
}

// Brings changed transforms into Bullet, comparing version counters to find them. Bodies and their
// children come first, then triggers that follow a body, and static objects last.
void PhysicsWorld::SyncTransforms() {
    for (size_t i = 0; i < bodies_.size(); ++i) {
        Rigidbody* rb = bodies_[i];
        Transform* t = rb->transform();
        std::vector<Collider*> rescaled;
        for (Collider* c : rb->children_) {
            Transform* ct = c->transform();
            if (ct->version() == c->syncedVersion_) continue;
            // A shape has its scale built in, so a new scale needs a new shape. The limit is on
            // the squared length, which means a change of about 0.0001.
            if ((AbsScale(ct) - c->builtScale_).sqrMagnitude() > 1e-8f) {
                rescaled.push_back(c);
                continue;
            }
            // On the body's own object the collider moves with the body, so its pose inside the
            // compound stays the same.
            if (ct == t) {
                c->syncedVersion_ = ct->version();
                continue;
            }
            // A child collider's pose relative to the body may have changed.
            Quaternion inv = Quaternion::Inverse(t->rotation());
            Quaternion cr = ct->rotation();
            Vector3 centre = ct->position() + cr * Vector3::Scale(c->shapeCenter(), ct->lossyScale());
            btTransform local = Pose(inv * (centre - t->position()) - rb->com_, inv * cr);
            const btTransform& old = rb->compound_->getChildTransform(c->childIndex_);
            // A new version need not mean a new pose relative to the body, and an unchanged child
            // saves the compound an update.
            if ((old.getOrigin() - local.getOrigin()).length2() > 1e-10f ||
                (old.getRotation() - local.getRotation()).length2() > 1e-10f)
                rb->compound_->updateChildTransform(c->childIndex_, local, true);
            c->syncedVersion_ = ct->version();
        }
        if (!rescaled.empty()) {
            // The compound points at the old shapes, so it is emptied before they are freed.
            // RebuildBody then adds all children again and sets their versions.
            while (rb->compound_->getNumChildShapes() > 0)
                rb->compound_->removeChildShapeByIndex(rb->compound_->getNumChildShapes() - 1);
            for (Collider* c : rescaled) {
                c->shape_.reset();
                c->builtScale_ = AbsScale(c->transform());
                c->shape_ = c->BuildShape(c->builtScale_);
                c->shape_->setUserPointer(c);
            }
            RebuildBody(rb);
        }
        if (rb->hasMoveTarget_) {
            Quaternion r = rb->moveTargetRot_;
            btTransform pose = Pose(rb->moveTargetPos_ + r * rb->com_, r);
            // For a kinematic body only the world pose is set, so Bullet sees the move as a
            // velocity and pushes what is in the way. A dynamic body is set down at the target
            // with its interpolation pose too. A move target takes precedence over a changed
            // transform.
            rb->body_->setWorldTransform(pose);
            if (!rb->isKinematic_) rb->body_->setCenterOfMassTransform(pose);
            world_->updateSingleAabb(rb->body_.get());
            rays_->MoversMoved();
        } else if (t->version() != rb->syncedVersion_) {
            PlaceBody(rb, true);
            rb->syncedVersion_ = t->version();
        }
    }
    // Objects of their own: triggers that follow a body move with it; static ones only when moved
    // by hand, and then the count of watched transform changes has moved on.
    auto sync = [this](Collider* c) {
        // False tells the caller that the scale has changed and the shape must be rebuilt;
        // otherwise the object is just placed again.
        if ((AbsScale(c->transform()) - c->builtScale_).sqrMagnitude() > 1e-8f) return false;
        PlaceOwnObject(c);
        return true;
    };
    // Collected first because RefreshCollider removes from and adds to the triggers_ list that the
    // loop is walking.
    std::vector<Collider*> rebuilt;
    for (Rigidbody* rb : bodies_)
        for (Collider* c : rb->triggers_)
            if (c->object_ && c->ownTransform_->version() != c->syncedVersion_ && !sync(c)) rebuilt.push_back(c);
    for (Collider* c : rebuilt) RefreshCollider(c);
    // With no watched transform changed, the scan over all colliders is skipped, so static scenery
    // costs nothing in a usual step.
    if (Transform::watchedChanges() == seenStaticChanges_) return;
    seenStaticChanges_ = Transform::watchedChanges();
    for (size_t i = 0; i < colliders_.size(); ++i) {
        Collider* c = colliders_[i];
        if (!c->object_ || !c->object_->isStaticObject() || c->ownTransform_->version() == c->syncedVersion_) continue;
        if (!sync(c)) RefreshCollider(c);  // the list itself is unchanged
    }
}

// Advances the world by dt: transforms in, simulation, poses out, contacts, callbacks. A call made
// while the simulation is running is refused with an error.
void PhysicsWorld::Step(float dt) {
    if (stepping_) {
        Log::Error("Physics step requested from inside a physics callback; ignored");
        return;
    }
    stepping_ = true;
    SyncTransforms();
    for (Rigidbody* rb : bodies_) {
        // The solver changes velocities on impact, so the speed before the step is kept for
        // Collision::relativeVelocity.
        rb->preStepVelocity_ = FromBt(rb->body_->getLinearVelocity());
        if (rb->dampingDt_ != dt) ApplyBodySettings(rb);
    }
    // With 0 substeps Bullet takes one step of exactly dt and does not split it or carry time
    // over.
    world_->stepSimulation(dt, 0);
    rays_->MoversMoved();  // the step moved the awake bodies and their boxes
    for (Rigidbody* rb : bodies_) {
        btRigidBody* b = rb->body_.get();
        if (rb->isKinematic_) {
            // Bullet works out a kinematic body's velocity from its motion during the step, so
            // here the value is taken afterwards.
            rb->preStepVelocity_ = FromBt(b->getLinearVelocity());
            if (rb->hasMoveTarget_) {
                rb->hasMoveTarget_ = false;
                rb->transform()->SetPositionAndRotation(rb->moveTargetPos_, rb->moveTargetRot_);
                // Records the version of our own write, or the next SyncTransforms would take it
                // for a move by hand and reset the body's motion.
                rb->syncedVersion_ = rb->transform()->version();
            }
            continue;
        }
        rb->hasMoveTarget_ = false;
        if (b->getActivationState() == ISLAND_SLEEPING) continue;  // has not moved
        btVector3 w = b->getAngularVelocity();
        float wl = w.length();
        // Shortens the vector but keeps its axis: at 20 rad/s with a limit of 7 it is scaled by
        // 0.35.
        if (wl > rb->maxAngularVelocity_ && wl > 0.0f) b->setAngularVelocity(w * (rb->maxAngularVelocity_ / wl));
        const btTransform& pose = b->getWorldTransform();
        Quaternion r = FromBt(pose.getRotation());
        // Goes back from the centre of mass to the object's origin, the reverse of PlaceBody.
        rb->transform()->SetPositionAndRotation(FromBt(pose.getOrigin()) - r * rb->com_, r);
        rb->syncedVersion_ = rb->transform()->version();
        world_->updateSingleAabb(b);
    }
    // The events are complete before handlers run, so the handlers do not disturb the walk over
    // Bullet's manifolds.
    CollectContacts();
    stepping_ = false;
    Dispatch();
}

// Turns Bullet's manifolds into one entry per touching collider pair, sorts and merges these by
// key, then compares them with pairs_ from the last step to produce enter, stay and exit events.
// pairs_ is replaced at the end when the set has changed.
void PhysicsWorld::CollectContacts() {
    // Pairs in manifold order, one entry per run of points of the same pair; sorted and merged
    // below. The vectors keep their storage from step to step.
    for (size_t i = 0; i < currentCount_; ++i) current_[i].points.clear();
    currentCount_ = 0;
    const int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        const int np = m->getNumContacts();
        if (np == 0) continue;
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // Neither side moved (a sleeping body on static ground): the touch goes on, quietly.
        const bool dormant = !o0->isActive() && !o1->isActive();
        // The points of a manifold mostly share their colliders: judge each pair once.
        Collider *last0 = nullptr, *last1 = nullptr;
        bool judged = false, usable = false, trigger = false, swap = false;
        Collider *a = nullptr, *b = nullptr;
        for (int j = 0; j < np; ++j) {
            const btManifoldPoint& pt = m->getContactPoint(j);
            // Bullet keeps points a little beyond touching. A gap of 0.015 m is passed over here,
            // while 0.005 or an overlap of -0.002 counts.
            if (pt.getDistance() > kContactOffset) continue;
            Collider* c0 = PointCollider(o0, pt.m_index0);
            Collider* c1 = PointCollider(o1, pt.m_index1);
            if (!judged || c0 != last0 || c1 != last1) {
                judged = true;
                last0 = c0;
                last1 = c1;
                // Layers are checked per collider once more, because a body's colliders may be on
                // different layers.
                usable = c0 && c1 && c0 != c1 && LayersCollide(c0->gameObject()->layer(), c1->gameObject()->layer());
                if (usable) {
                    trigger = c0->isTrigger() || c1->isTrigger();
                    if (trigger) {
                        // A trigger overlap needs a body on at least one side; a solid contact
                        // needs one that is not kinematic.
                        usable = c0->attached_ || c1->attached_;
                    } else {
                        bool dyn0 = c0->attached_ && !c0->attached_->isKinematic();
                        bool dyn1 = c1->attached_ && !c1->attached_->isKinematic();
                        usable = dyn0 || dyn1;
                    }
                    // The lower instance ID always becomes a, so a pair has the same key whichever
                    // way round Bullet lists it.
                    swap = c0->GetInstanceID() > c1->GetInstanceID();
                    a = swap ? c1 : c0;
                    b = swap ? c0 : c1;
                }
            }
            if (!usable) continue;
            const PairKey key{a->GetInstanceID(), b->GetInstanceID()};
            if (currentCount_ == 0 || current_[currentCount_ - 1].key != key) {
                // Entries past currentCount_ are left from earlier steps and used again, so the
                // vector grows only when a step has more runs than before.
                if (currentCount_ == current_.size()) current_.emplace_back();
                PairContact& fresh = current_[currentCount_++];
                fresh.key = key;
                fresh.a = a;
                fresh.b = b;
                // Starts true and is cleared by the first awake manifold, so the pair counts as
                // resting only if all its manifolds do.
                fresh.dormant = true;
                fresh.impulse = Vector3::zero();
            }
            PairContact& pc = current_[currentCount_ - 1];
            pc.trigger = trigger;
            if (!dormant) pc.dormant = false;
            if (trigger) continue;
            // One manifold joins one collider pair (a compound gets one per child): a resting
            // pair is known from its first point and reports none.
            if (dormant) break;
            // m_normalWorldOnB points from body1 towards body0.
            Vector3 normal = FromBt(pt.m_normalWorldOnB);
            // After a swap a is c1, so the normal is turned to keep pointing towards a. The
            // impulse summed below is therefore the one acting on a.
            if (swap) normal = -normal;
            ContactPoint cp;
            cp.point = FromBt((pt.m_positionWorldOnA + pt.m_positionWorldOnB) * 0.5f);
            cp.normal = normal;
            cp.separation = pt.getDistance();
            cp.thisCollider = a;
            cp.otherCollider = b;
            pc.points.push_back(cp);
            pc.impulse += normal * pt.getAppliedImpulse();
        }
    }
    // By pair, points of one pair in manifold order. Bullet keeps its manifolds in a steady order,
    // so last step's permutation mostly still sorts the runs; only a changed set is sorted anew.
    auto before = [this](uint32_t x, uint32_t y) {
        const PairKey& kx = current_[x].key;
        const PairKey& ky = current_[y].key;
        // Comparing the index on equal keys keeps runs of one pair in manifold order, which
        // std::sort alone does not promise.
        return kx < ky || (kx == ky && x < y);
    };
    // With the same count, order_ still holds each index once, so it can be tested as it stands;
    // another count forces a new sort.
    bool ordered = order_.size() == currentCount_;
    for (size_t i = 1; ordered && i < order_.size(); ++i) ordered = before(order_[i - 1], order_[i]);
    if (!ordered) {
        order_.resize(currentCount_);
        for (size_t i = 0; i < currentCount_; ++i) order_[i] = static_cast<uint32_t>(i);
        std::sort(order_.begin(), order_.end(), before);
    }
    // Runs of one key merge into their first entry; merged_ lists the first entries by key.
    merged_.clear();
    for (uint32_t i : order_) {
        if (!merged_.empty() && current_[merged_.back()].key == current_[i].key) {
            PairContact& into = current_[merged_.back()];
            PairContact& from = current_[i];
            into.points.insert(into.points.end(), from.points.begin(), from.points.end());
            into.impulse += from.impulse;
            into.trigger = from.trigger;
            into.dormant = into.dormant && from.dormant;
            from.points.clear();
            continue;
        }
        merged_.push_back(i);
    }

    auto velocityOf = [](const Collider* c) {
        // Static colliders count as standing still, and so does a collider that has been destroyed
        // since.
        return c && c->attachedRigidbody() ? c->attachedRigidbody()->preStepVelocity_ : Vector3::zero();
    };
    events_.clear();
    size_t cur = 0, prev = 0;
    // Walks two lists sorted by key. With A and C now and A and B before, A is a stay (1), B an
    // exit (2) and C an enter (0).
    while (cur < merged_.size() || prev < pairs_.size()) {
        Event e;
        if (prev == pairs_.size() || (cur < merged_.size() && current_[merged_[cur]].key < pairs_[prev].key)) {
            e.kind = 0;
        } else if (cur == merged_.size() || pairs_[prev].key < current_[merged_[cur]].key) {
            e.kind = 2;
        } else {
            // A pair whose trigger flag has changed is reported as a new enter of the new sort.
            e.kind = pairs_[prev].trigger == current_[merged_[cur]].trigger ? 1 : 0;
            if (e.kind == 1 && current_[merged_[cur]].dormant) {  // still touching, nothing to report
                ++prev;
                ++cur;
                continue;
            }
        }
        if (e.kind == 2) {
            const PairState& ps = pairs_[prev];
            e.trigger = ps.trigger;
            e.a = ps.a;
            e.b = ps.b;
            // An exit has no contact data left, so it carries just the velocities. The colliders
            // come from references, as either may be gone by now.
            e.relVel = velocityOf(e.b.get()) - velocityOf(e.a.get());
            ++prev;
        } else {
            PairContact& pc = current_[merged_[cur]];
            e.trigger = pc.trigger;
            e.a = pc.a;
            e.b = pc.b;
            e.relVel = velocityOf(pc.b) - velocityOf(pc.a);
            e.points = pc.points;
            e.impulse = pc.impulse;
            // A pair found in both lists moves both positions on; a new pair moves only the
            // current one.
            if (prev < pairs_.size() && pairs_[prev].key == pc.key) ++prev;
            ++cur;
        }
        events_.push_back(std::move(e));
    }
    // Trigger events are sent before collision events, with the order by key kept within each
    // group.
    std::stable_partition(events_.begin(), events_.end(), [](const Event& e) { return e.trigger; });

    // Only a begun or ended contact changes the set of pairs (a stay keeps key and kind).
    const bool changed = std::any_of(events_.begin(), events_.end(), [](const Event& e) { return e.kind != 1; });
    // Without an enter or exit, pairs_ already holds the right set, and the references need not be
    // made again.
    if (!changed && pairs_.size() == merged_.size()) return;
    pairs_.clear();
    for (uint32_t i : merged_) {
        const PairContact& pc = current_[i];
        pairs_.push_back(PairState{pc.key, Ref<Collider>(pc.a), Ref<Collider>(pc.b), pc.trigger});
    }
}

// Sends each event to both colliders, a first and then b, as seen from the receiver. The events
// are moved to a local list, so callbacks cannot alter the one being walked.
void PhysicsWorld::Dispatch() {
    std::vector<Event> events;
    events.swap(events_);
    for (const Event& e : events) {
        for (int side = 0; side < 2; ++side) {
            Collider* self = side == 0 ? e.a.get() : e.b.get();
            Collider* other = side == 0 ? e.b.get() : e.a.get();
            // If either collider has been destroyed, there is nothing to tell the other side, so
            // the whole event is dropped.
            if (!self || !other) break;
            const std::vector<Ref<Behaviour>>& cached = Handlers(self);
            if (cached.empty()) continue;
            std::vector<Ref<Behaviour>> handlers = cached;  // a callback may add components

            Collision col;
            if (!e.trigger) {
                col.collider = other;
                col.rigidbody = other->attachedRigidbody();
                // Stored as the velocity of b minus that of a, which is right for a. If a moves at
                // 5 m/s against a static b, a receives -5 and b receives +5 along that axis.
                col.relativeVelocity = side == 0 ? e.relVel : -e.relVel;
                col.impulse = side == 0 ? e.impulse : -e.impulse;
                col.contacts = e.points;
                if (side == 1)
                    for (ContactPoint& cp : col.contacts) {
                        // Normals were stored pointing towards a; for b they are turned and the
                        // two colliders change places.
                        cp.normal = -cp.normal;
                        std::swap(cp.thisCollider, cp.otherCollider);
                    }
            }
            for (auto& ref : handlers) {
                Behaviour* b = ref.get();
                if (!b || !b->isActiveAndEnabled()) continue;
                // An earlier callback may have destroyed either collider.
                if (!(side == 0 ? e.a.get() : e.b.get()) || !(side == 0 ? e.b.get() : e.a.get())) break;
                // Never null here, since Handlers stores only behaviours that pass this same cast.
                auto* h = dynamic_cast<ContactHandler*>(b);
                if (e.trigger) {
                    if (e.kind == 0) CallGuarded("OnTriggerEnter", b, [&] { h->OnTriggerEnter(other); });
                    else if (e.kind == 1) CallGuarded("OnTriggerStay", b, [&] { h->OnTriggerStay(other); });
                    else CallGuarded("OnTriggerExit", b, [&] { h->OnTriggerExit(other); });
                } else {
                    if (e.kind == 0) CallGuarded("OnCollisionEnter", b, [&] { h->OnCollisionEnter(col); });
                    else if (e.kind == 1) CallGuarded("OnCollisionStay", b, [&] { h->OnCollisionStay(col); });
                    else CallGuarded("OnCollisionExit", b, [&] { h->OnCollisionExit(col); });
                }
            }
        }
    }
}

// Returns the contact handlers for c, gathered again when components have been added since, or
// when the stamp was set to 0 because the owning body may have changed. The reference points into
// c, so Dispatch copies the list before it calls handlers.
const std::vector<Ref<Behaviour>>& PhysicsWorld::Handlers(Collider* c) {
    if (c->handlersStamp_ == GameObject::componentsAdded()) return c->handlers_;
    c->handlers_.clear();
    c->handlersHearTriggers_ = false;
    auto collect = [c](GameObject* go) {
        for (auto& comp : go->components())
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()))
                if (auto* h = dynamic_cast<ContactHandler*>(b)) {
                    c->handlers_.emplace_back(b);
                    c->handlersHearTriggers_ = c->handlersHearTriggers_ || h->HearsTriggers();
                }
    };
    collect(c->gameObject());
    // The body's object is added only when it is a different one; otherwise its handlers would be
    // called twice.
    if (Rigidbody* rb = c->attachedRigidbody(); rb && rb->gameObject() != c->gameObject()) collect(rb->gameObject());
    c->handlersStamp_ = GameObject::componentsAdded();
    return c->handlers_;
}

bool PhysicsWorld::HeardAsTrigger(Collider* c) {
    // Called for its effect: it brings the flag up to date before it is read.
    Handlers(c);
    return c->handlersHearTriggers_;
}

bool PhysicsWorld::Raycast(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask, bool hitTriggers,
                           RaycastHit* hit) {
    Vector3 d = dir.normalized();
    // Written as a negated comparison so that a NaN distance is refused as well.
    if (d == Vector3::zero() || !origin.isFinite() || !(maxDistance > 0.0f)) return false;
    // The default distance is infinite and becomes kRayLimit here; len also turns hit fractions
    // back into metres.
    float len = std::min(maxDistance, kRayLimit);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    ClosestRay cb(from, to, RayFilter{mask, hitTriggers});
    CastRay(*world_, Rays(), from, to, cb, cb.filter);
    if (!cb.hasHit() || !cb.collider) return false;
    if (hit) {
        hit->collider = cb.collider;
        hit->point = FromBt(cb.m_hitPointWorld);
        hit->normal = FromBt(cb.m_hitNormalWorld).normalized();
        hit->distance = cb.m_closestHitFraction * len;
        hit->triangleIndex = cb.triangle;
    }
    return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vector3 origin, Vector3 dir, float maxDistance, uint32_t mask,
                                                 bool hitTriggers) {
    Vector3 d = dir.normalized();
    if (d == Vector3::zero() || !origin.isFinite() || !(maxDistance > 0.0f)) return {};
    float len = std::min(maxDistance, kRayLimit);
    btVector3 from = ToBt(origin), to = ToBt(origin + d * len);
    AllRays cb(from, to, RayFilter{mask, hitTriggers}, len);
    CastRay(*world_, Rays(), from, to, cb, cb.filter);
    // Hits arrive in the order in which objects are visited, not by distance.
    std::sort(cb.hits.begin(), cb.hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
    // The vector is a member of cb, so without the explicit move it would be copied.
    return std::move(cb.hits);
}

const RayAccelerator* PhysicsWorld::Rays() {
    if (!rayAccelerated_) return nullptr;
    // Brought up to date only when a ray is cast, so steps without queries skip this work. With
    // acceleration off, the null makes CastRay use Bullet's own ray test.
    rays_->Update(*world_);
    return rays_.get();
}
