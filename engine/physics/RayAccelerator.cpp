/*
 * Answers ray queries by visiting triangle meshes, other statics, resting movers and scanned
 * movers in turn, each group cut short by the closest fraction the earlier ones left in the
 * callback. Update must run first: it rebuilds the groups whose dirty bits are set, and RayTest
 * then reads them without changing them. PartOf decides both which bit a changed object sets and
 * which group collects it, so marking and rebuilding agree.
 */
#include "engine/physics/RayAccelerator.h"

namespace {
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Filters a static mesh once per ray (objects are few per ray, so a short list does).
struct MeshReport {
    btCollisionWorld::RayResultCallback* callback;
    // Beyond eight distinct objects the answer is still right but not remembered, so such an
    // object is asked about again at each triangle.
    static constexpr int kSeen = 8;
    const btCollisionObject* seen[kSeen];
    bool wanted[kSeen];
    int count = 0;

    bool Wants(const btCollisionObject* o) {
        for (int i = 0; i < count; ++i)
            if (seen[i] == o) return wanted[i];
        const bool w = callback->needsCollision(const_cast<btCollisionObject*>(o)->getBroadphaseHandle());
        if (count < kSeen) {
            seen[count] = o;
            wanted[count++] = w;
        }
        return w;
    }
};

// What Bullet's triangle-mesh ray test hands the result callback for one crossed triangle.
float ReportTriangle(void* context, const btCollisionObject* object, int triangle, const btVector3& normal,
                     float fraction) {
    auto* r = static_cast<MeshReport*>(context);
    // Handing back the current fraction leaves the ray's length as it was, so a refused object
    // hides nothing behind it.
    if (!r->Wants(object)) return r->callback->m_closestHitFraction;
    btCollisionWorld::LocalShapeInfo info;
    info.m_shapePart = 0;
    info.m_triangleIndex = triangle;
    // The normal arrives in the object's own axes and is turned to world axes, as the true passed
    // to addSingleResult declares.
    const btVector3 world = object->getWorldTransform().getBasis() * normal;
    btCollisionWorld::LocalRayResult result(object, &info, world, fraction);
    return r->callback->addSingleResult(result, true);
}

bool IsTriangleMesh(const btCollisionObject* o) {
    return o->getCollisionShape()->getShapeType() == TRIANGLE_MESH_SHAPE_PROXYTYPE;
}

}  // namespace

// Rigid bodies, even with zero mass, have another internal type and so count as movers.
bool RayAccelerator::IsStatic(const btCollisionObject* o) {
    return o->getInternalType() == btCollisionObject::CO_COLLISION_OBJECT && o->isStaticObject();
}

unsigned RayAccelerator::PartOf(const btCollisionObject* o) {
    if (!IsStatic(o)) return kMovers;
    return IsTriangleMesh(o) ? kMeshes : kStatics;
}

void RayAccelerator::Statics::Build(const std::vector<btCollisionObject*>& objects) {
    std::vector<AabbTree::Box> boxes;
    boxes.reserve(objects.size());
    for (const btCollisionObject* o : objects) {
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        boxes.push_back({FromBt(p->m_aabbMin), FromBt(p->m_aabbMax)});
    }
    tree.Build(boxes, 1);  // one object per leaf: its own box is tested on the way down
    items.clear();
    this->boxes.clear();
    // Leaves name ranges of tree slots, not input positions; storing objects and boxes in slot
    // order lets a leaf index them directly.
    for (int slot : tree.order()) {
        items.push_back(objects[static_cast<size_t>(slot)]);
        this->boxes.push_back(boxes[static_cast<size_t>(slot)]);
    }
}

void RayAccelerator::SortMovers() {
    std::vector<btCollisionObject*> asleep;
    scanned_.clear();
    for (btCollisionObject* o : movers_) (o->getActivationState() == ISLAND_SLEEPING ? asleep : scanned_).push_back(o);
    resting_.Build(asleep);
}

// Boxes are compared exactly, so a sleeper that wakes without its box changing may stay in the
// tree, which still bounds it. Eight scanned sleepers are tolerated; a ninth makes this false and
// causes a re-sort.
bool RayAccelerator::MoversStillSorted() const {
    for (size_t i = 0; i < resting_.items.size(); ++i) {
        const btBroadphaseProxy* p = resting_.items[i]->getBroadphaseHandle();
        const AabbTree::Box& b = resting_.boxes[i];
        if (FromBt(p->m_aabbMin) != b.min || FromBt(p->m_aabbMax) != b.max) return false;
    }
    size_t sleepers = 0;
    for (const btCollisionObject* o : scanned_) sleepers += o->getActivationState() == ISLAND_SLEEPING;
    return sleepers <= kMaxScannedSleepers;
}

void RayAccelerator::Update(const btCollisionWorld& world) {
    if (!dirty_) return;
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    // Meshes go first because this pass fills unread_, which the statics pass below consumes.
    if (dirty_ & kMeshes) {
        meshes_.Clear();
        unread_.clear();
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (o->getBroadphaseHandle() && PartOf(o) == kMeshes && !meshes_.Add(o)) unread_.push_back(o);
        }
        meshes_.Build();
        dirty_ |= kStatics;  // unread meshes live with the other statics
    }
    if (dirty_ & kStatics) {
        std::vector<btCollisionObject*> solids, sensors;
        for (btCollisionObject* o : unread_) (o->hasContactResponse() ? solids : sensors).push_back(o);
        for (int i = 0; i < objects.size(); ++i) {
            btCollisionObject* o = objects[i];
            if (o->getBroadphaseHandle() && PartOf(o) == kStatics) (o->hasContactResponse() ? solids : sensors).push_back(o);
        }
        solids_.Build(solids);
        sensors_.Build(sensors);
    }
    if (dirty_ & kMovers) {
        movers_.clear();
        for (int i = 0; i < objects.size(); ++i)
            if (objects[i]->getBroadphaseHandle() && PartOf(objects[i]) == kMovers) movers_.push_back(objects[i]);
        SortMovers();
    } else if ((dirty_ & kMoverBoxes) && !MoversStillSorted()) {
        // Reached when boxes may have changed but the set of movers did not, so movers_ still
        // holds and just the split is redone.
        SortMovers();
    }
    dirty_ = 0;
}

void RayAccelerator::RayTest([[maybe_unused]] const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                             btCollisionWorld::RayResultCallback& callback, bool sensors) const {
    btTransform fromPose, toPose;
    fromPose.setIdentity();
    fromPose.setOrigin(from);
    toPose.setIdentity();
    toPose.setOrigin(to);
    auto single = [&](btCollisionObject* o) {
        // At fraction 0 nothing can be nearer, so the remaining objects are skipped without asking
        // the filter.
        if (callback.m_closestHitFraction <= 0.0f || !callback.needsCollision(o->getBroadphaseHandle())) return;
        btCollisionWorld::rayTestSingle(fromPose, toPose, o, o->getCollisionShape(), o->getWorldTransform(), callback);
    };

    MeshReport report{&callback, {}, {}};
    // The sensors flag is not consulted for meshes: needsCollision, asked through ReportTriangle,
    // refuses trigger meshes.
    meshes_.Raycast(from, to, callback.m_closestHitFraction, &ReportTriangle, &report);

    const AabbTree::Ray ray = AabbTree::MakeRay(FromBt(from), FromBt(to - from));
    for (const Statics* set : {&solids_, &sensors_}) {
        if (set == &sensors_ && !sensors) break;
        set->tree.Raycast(ray, callback.m_closestHitFraction, [&](int first, int count, float) {
            for (int slot = first; slot < first + count; ++slot) single(set->items[static_cast<size_t>(slot)]);
            // After a hit at 0.4 the tree can drop boxes entered later than 0.4; a callback that
            // keeps its fraction at 1 gets the whole segment searched.
            return callback.m_closestHitFraction;
        });
    }

    resting_.tree.Raycast(ray, callback.m_closestHitFraction, [&](int first, int count, float) {
        for (int slot = first; slot < first + count; ++slot) {
            btCollisionObject* o = resting_.items[static_cast<size_t>(slot)];
            if (sensors || o->hasContactResponse()) single(o);
        }
        return callback.m_closestHitFraction;
    });
    for (btCollisionObject* o : scanned_) {
        if (!sensors && !o->hasContactResponse()) continue;
        const btBroadphaseProxy* p = o->getBroadphaseHandle();
        const float lo[3] = {p->m_aabbMin.x(), p->m_aabbMin.y(), p->m_aabbMin.z()};
        const float hi[3] = {p->m_aabbMax.x(), p->m_aabbMax.y(), p->m_aabbMax.z()};
        if (AabbTree::Enter(lo, hi, ray, callback.m_closestHitFraction) <= callback.m_closestHitFraction) single(o);
    }
}
