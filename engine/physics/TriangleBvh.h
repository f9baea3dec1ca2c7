#pragma once
#include <LinearMath/btTransform.h>

#include <cstdint>
#include <vector>

#include "engine/physics/AabbTree.h"

class btCollisionObject;

/// The triangles of all static triangle-mesh objects, indexed for ray queries (engine internal):
/// one bounding volume hierarchy in world space, so a ray walks one tree instead of every mesh
/// whose bounds it crosses, and a grid of vertical columns, so a short ray that stays inside one
/// column (a wheel's ray) only tests that column's triangles. The triangles stay in their mesh's
/// own space, read from the same arrays Bullet uses, and are tested with Bullet's arithmetic on
/// the ray taken into that space, so a hit has the same triangle, fraction and normal as from
/// Bullet's mesh shape.
class TriangleBvh {
public:
    /// Called for a triangle of `object` the ray crosses at `fraction` (below the current
    /// limit), with its unit normal in the mesh's space facing the ray's start; returns the new
    /// limit (the current one to ignore the hit).
    using HitFn = float (*)(void* context, const btCollisionObject* object, int triangle, const btVector3& normal,
                            float fraction);

    void Clear();
    /// Takes in the triangles of a static object with a btBvhTriangleMeshShape at its current
    /// pose. False (and nothing added) for a layout it does not read: several parts, or
    /// vertices / indices other than float / int.
    bool Add(btCollisionObject* object);
    /// Builds the tree and the columns over what was added.
    void Build();
    int triangleCount() const { return static_cast<int>(triangles_.size()); }

    /// Tests the world segment from → to (fraction 0..1) against the triangles it may touch,
    /// reporting crossings below `limit`. Returns the final limit.
    float Raycast(const btVector3& from, const btVector3& to, float limit, HitFn report, void* context) const;

private:
    struct Triangle {
        float v[9];      // in the owner's space
        int index;       // in the owner's mesh
        int owner;
        float lo[3], hi[3];  // world box, grown (see Add)
    };
    struct Owner {
        btCollisionObject* object;
        btTransform toLocal;  // inverse of the world transform, as Bullet computes it
        bool identity;
    };
    // Tests the triangles of one column; false when the segment leaves the column it starts in.
    bool RaycastColumn(const btVector3& from, const btVector3& to, float& limit, HitFn report, void* context) const;
    template <class It>
    float Test(It begin, It end, const btVector3& from, const btVector3& to, float limit, HitFn report,
               void* context) const;
    void BuildColumns();

    AabbTree tree_;
    std::vector<Owner> owners_;
    // Columns: cells of cellSize_ metres over x and z from origin_, cellsX_ × cellsZ_; the
    // triangles whose (grown) boxes overlap cell c are columnTriangles_[columnStart_[c] ...
    // columnStart_[c + 1]), copied so a column reads contiguous memory.
    float originX_ = 0, originZ_ = 0, cellSize_ = 1;
    int cellsX_ = 0, cellsZ_ = 0;
    std::vector<uint32_t> columnStart_;
    std::vector<Triangle> columnTriangles_;
    std::vector<Triangle> triangles_;  // in the tree's slot order once built
    std::vector<AabbTree::Box> boxes_;  // world boxes while adding
};
