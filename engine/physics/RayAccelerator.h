#pragma once
#include <btBulletCollisionCommon.h>

#include <cstddef>
#include <vector>

#include "engine/physics/AabbTree.h"
#include "engine/physics/TriangleBvh.h"

/// Ray queries on a Bullet world without Bullet's broadphase walk (engine internal).
/// Static objects (plain collision objects flagged static) are of two kinds: triangle meshes,
/// whose triangles all go into one TriangleBvh, and the rest, kept in a box tree and tested with
/// Bullet's own per-object ray test. Moving objects (bodies, triggers that follow them) are
/// split in two: those asleep when last sorted sit in a box tree of their broadphase boxes, kept
/// while none of those boxes changes; the others are scanned by their broadphase boxes. The
/// result callback gets the same needsCollision / addSingleResult calls with the same values as
/// from btCollisionWorld::rayTest; only the order among equal fractions may differ.
class RayAccelerator {
public:
    /// Movers scanned one by one that have fallen asleep since the last sort; past this many
    /// they are sorted into the resting tree again.
    static constexpr size_t kMaxScannedSleepers = 8;

    /// Notes that the object was added, removed, or (when static) moved or reshaped; call while
    /// it is still alive. Until the next Update the accelerator must not be used.
    void Changed(const btCollisionObject* object) { dirty_ |= PartOf(object); }
    /// Notes that moving objects' broadphase boxes may have changed (a step, a placement).
    void MoversMoved() { dirty_ |= kMoverBoxes; }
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
    /// Movers in the resting tree as last sorted.
    int restingMoverCount() const { return static_cast<int>(resting_.items.size()); }

private:
    enum Part : unsigned { kMeshes = 1, kStatics = 2, kMovers = 4, kAll = 7, kMoverBoxes = 8 };
    // Static objects other than readable meshes, in a box tree (items in its slot order).
    struct Statics {
        AabbTree tree;
        std::vector<btCollisionObject*> items;
        std::vector<AabbTree::Box> boxes;  // the broadphase boxes it was built from, in slot order
        void Build(const std::vector<btCollisionObject*>& objects);
    };
    // Sorts the movers into the resting tree (asleep) and the scanned list (the rest).
    void SortMovers();
    // True while every resting mover keeps the box it was sorted with and few scanned ones sleep.
    bool MoversStillSorted() const;
    static bool IsStatic(const btCollisionObject* o);
    static unsigned PartOf(const btCollisionObject* o);

    TriangleBvh meshes_;
    Statics solids_;
    Statics sensors_;  // objects without contact response (triggers)
    std::vector<btCollisionObject*> unread_;   // static meshes TriangleBvh could not read
    std::vector<btCollisionObject*> movers_;
    Statics resting_;                          // movers asleep when last sorted
    std::vector<btCollisionObject*> scanned_;  // the other movers
    unsigned dirty_ = kAll;
};
