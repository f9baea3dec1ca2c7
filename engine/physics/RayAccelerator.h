#pragma once
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <vector>

#include "engine/physics/AabbTree.h"
#include "engine/physics/TriangleBvh.h"

/// Ray queries on a Bullet world without Bullet's broadphase walk (engine internal).
/// Static objects (plain collision objects flagged static) are of two kinds: triangle meshes,
/// whose triangles all go into one TriangleBvh, and the rest, kept in a box tree and tested with
/// Bullet's own per-object ray test. Moving objects (bodies, triggers that follow them) are few
/// and scanned by their broadphase boxes, or found through Bullet's broadphase when there are
/// many. The result callback gets the same needsCollision / addSingleResult calls with the same
/// values as from btCollisionWorld::rayTest; only the order among equal fractions may differ.
class RayAccelerator {
public:
    /// Above this many moving objects, they are found through Bullet's broadphase.
    static constexpr size_t kMaxScannedMovers = 32;

    /// Notes that the object was added, removed, or (when static) moved or reshaped; call while
    /// it is still alive. Until the next Update the accelerator must not be used.
    void Changed(const btCollisionObject* object) { dirty_ |= PartOf(object); }
    /// Re-reads the parts of the world that changed (all of them the first time).
    void Update(const btCollisionWorld& world);
    /// Casts the segment like world.rayTest(from, to, callback); `world` is the one updated from.
    /// With `sensors` false the callback is known to refuse every object without contact
    /// response (triggers), and those are skipped without asking it.
    void RayTest(const btCollisionWorld& world, const btVector3& from, const btVector3& to,
                 btCollisionWorld::RayResultCallback& callback, bool sensors) const;

    int meshTriangleCount() const { return meshes_.triangleCount(); }
    int otherStaticCount() const { return static_cast<int>(solids_.items.size() + sensors_.items.size()); }
    int moverCount() const { return static_cast<int>(movers_.size()); }

private:
    enum Part : unsigned { kMeshes = 1, kStatics = 2, kMovers = 4, kAll = 7 };
    // Static objects other than readable meshes, in a box tree (items in its slot order).
    struct Statics {
        AabbTree tree;
        std::vector<btCollisionObject*> items;
        void Build(const std::vector<btCollisionObject*>& objects);
    };
    static bool IsStatic(const btCollisionObject* o);
    static unsigned PartOf(const btCollisionObject* o);

    TriangleBvh meshes_;
    Statics solids_;
    Statics sensors_;  // objects without contact response (triggers)
    std::vector<btCollisionObject*> unread_;   // static meshes TriangleBvh could not read
    std::vector<btCollisionObject*> movers_;
    unsigned dirty_ = kAll;
};
