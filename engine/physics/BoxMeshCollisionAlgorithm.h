#pragma once
#include <btBulletCollisionCommon.h>
#include <BulletCollision/CollisionDispatch/btActivatingCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>
#include <BulletCollision/CollisionDispatch/btConvexConcaveCollisionAlgorithm.h>

/// Box against static triangle mesh (engine internal): Bullet's convex-concave pass, except that
/// a triangle which a separating axis shows to be farther from the box than the contact
/// breaking distance is skipped before the closest-point search, which could not have given it
/// a contact point. Same manifold, same points, same order; only less work.
class BoxMeshCollisionAlgorithm final : public btActivatingCollisionAlgorithm {
public:
    BoxMeshCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& ci, const btCollisionObjectWrapper* body0,
                              const btCollisionObjectWrapper* body1, bool swapped);
    ~BoxMeshCollisionAlgorithm() override = default;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override;
    btScalar calculateTimeOfImpact(btCollisionObject* body0, btCollisionObject* body1, const btDispatcherInfo& info,
                                   btManifoldResult* result) override;
    void getAllContactManifolds(btManifoldArray& manifolds) override;

    /// Creates the algorithm with the box as body 0 (swapped: as body 1).
    template <bool Swapped>
    struct CreateFunc : btCollisionAlgorithmCreateFunc {
        btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                       const btCollisionObjectWrapper* body0,
                                                       const btCollisionObjectWrapper* body1) override {
            // Larger than the dispatcher's pool slots; the dispatcher frees heap algorithms too.
            void* mem = btAlignedAlloc(sizeof(BoxMeshCollisionAlgorithm), 16);
            return new (mem) BoxMeshCollisionAlgorithm(ci, body0, body1, Swapped);
        }
    };

private:
    // Bullet's per-triangle pass behind a separating-axis test in the mesh's own frame.
    struct Triangles : btConvexTriangleCallback {
        using btConvexTriangleCallback::btConvexTriangleCallback;
        void processTriangle(btVector3* triangle, int partId, int triangleIndex) override;
        btVector3 centre;   // box centre, mesh frame
        btVector3 axis[3];  // box axes, mesh frame
        btVector3 half;     // half extents with margin
        btScalar reach = 0;  // a triangle farther than this from the box gets no contact point
    };
    Triangles triangles_;
    bool swapped_;
};
