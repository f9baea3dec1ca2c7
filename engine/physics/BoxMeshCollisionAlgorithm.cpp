/*
 * Drops mesh triangles that lie too far from a box before Bullet runs its closest-point search on
 * them. processCollision works out the box's pose in the mesh's frame and stores it, with a
 * cut-off distance, in triangles_, then lets the mesh feed its nearby triangles to
 * processTriangle. That tests up to 13 separating axes and hands on the triangles that none of
 * them rules out.
 */
#include "engine/physics/BoxMeshCollisionAlgorithm.h"

#include <algorithm>
#include <cmath>

namespace {
// Slack over the breaking distance: the closest-point search is exact to far less than this.
constexpr btScalar kSlack = 0.01f;

// True when `axis` separates the box from the triangle by more than `reach` (axis not unit).
bool SeparatedBeyond(const btVector3& axis, const btVector3* tri, const btVector3& centre, const btVector3* boxAxis,
                     const btVector3& half, btScalar reach) {
    // The axis is not normalised, so gap and reach are compared as squares scaled by len2. With
    // axis length 2, a projected gap of 0.1 is really 0.05 m; against a reach of 0.03 the test is
    // 0.01 > 0.0009 * 4, which holds.
    const btScalar len2 = axis.length2();
    if (len2 < 1e-12f) return false;  // parallel edges: no axis
    const btScalar p0 = axis.dot(tri[0] - centre), p1 = axis.dot(tri[1] - centre), p2 = axis.dot(tri[2] - centre);
    const btScalar r = half.x() * std::fabs(axis.dot(boxAxis[0])) + half.y() * std::fabs(axis.dot(boxAxis[1])) +
                       half.z() * std::fabs(axis.dot(boxAxis[2]));
    const btScalar lo = std::min({p0, p1, p2}), hi = std::max({p0, p1, p2});
    // Projections are taken relative to the box centre, so the box covers [-r, r]. One of the two
    // differences is positive just when the triangle lies wholly on one side.
    const btScalar gap = std::max(lo - r, -hi - r);
    return gap > 0 && gap * gap > reach * reach * len2;
}
}  // namespace

BoxMeshCollisionAlgorithm::BoxMeshCollisionAlgorithm(const btCollisionAlgorithmConstructionInfo& ci,
                                                     const btCollisionObjectWrapper* body0,
                                                     const btCollisionObjectWrapper* body1, bool swapped)
    : btActivatingCollisionAlgorithm(ci, body0, body1), triangles_(ci.m_dispatcher1, body0, body1, swapped),
      swapped_(swapped) {}

void BoxMeshCollisionAlgorithm::processCollision(const btCollisionObjectWrapper* body0,
                                                 const btCollisionObjectWrapper* body1, const btDispatcherInfo& info,
                                                 btManifoldResult* result) {
    const btCollisionObjectWrapper* boxWrap = swapped_ ? body1 : body0;
    const btCollisionObjectWrapper* meshWrap = swapped_ ? body0 : body1;
    const auto* mesh = static_cast<const btConcaveShape*>(meshWrap->getCollisionShape());
    const auto* box = static_cast<const btBoxShape*>(boxWrap->getCollisionShape());
    const btScalar triangleMargin = mesh->getMargin();
    result->setPersistentManifold(triangles_.m_manifoldPtr);
    // Computes the box's bounds in mesh space, which the getAabbMin and getAabbMax calls below
    // read, so it has to come before processAllTriangles.
    triangles_.setTimeStepAndCounters(triangleMargin, info, boxWrap, meshWrap, result);
    triangles_.m_manifoldPtr->setBodies(boxWrap->getCollisionObject(), meshWrap->getCollisionObject());

    const btTransform local = meshWrap->getWorldTransform().inverse() * boxWrap->getWorldTransform();
    triangles_.centre = local.getOrigin();
    for (int k = 0; k < 3; ++k) triangles_.axis[k] = local.getBasis().getColumn(k);
    triangles_.half = box->getHalfExtentsWithMargin();
    triangles_.reach = triangles_.m_manifoldPtr->getContactBreakingThreshold() + triangleMargin + kSlack;

    mesh->processAllTriangles(&triangles_, triangles_.getAabbMin(), triangles_.getAabbMax());
    result->refreshContactPoints();
    // The wrappers passed in live only for this call, so the callback must not keep pointers to
    // them.
    triangles_.clearWrapperData();
}

btScalar BoxMeshCollisionAlgorithm::calculateTimeOfImpact(btCollisionObject*, btCollisionObject*,
                                                          const btDispatcherInfo&, btManifoldResult*) {
    return 1.0f;  // the world steps discretely
}

void BoxMeshCollisionAlgorithm::getAllContactManifolds(btManifoldArray& manifolds) {
    // LayerNearCallback uses this to clear the contact points of a pair it refuses.
    if (triangles_.m_manifoldPtr) manifolds.push_back(triangles_.m_manifoldPtr);
}

void BoxMeshCollisionAlgorithm::Triangles::processTriangle(btVector3* tri, int partId, int triangleIndex) {
    const btVector3 e0 = tri[1] - tri[0], e1 = tri[2] - tri[1], e2 = tri[0] - tri[2];
    // The gap along one axis never exceeds the true distance, so a skipped triangle is certainly
    // beyond reach. The order is triangle normal, three box axes, then nine edge pairs.
    if (SeparatedBeyond(e0.cross(e1), tri, centre, axis, half, reach)) return;
    for (const btVector3& a : axis)
        if (SeparatedBeyond(a, tri, centre, axis, half, reach)) return;
    for (const btVector3& a : axis)
        for (const btVector3* e : {&e0, &e1, &e2})
            if (SeparatedBeyond(a.cross(*e), tri, centre, axis, half, reach)) return;
    btConvexTriangleCallback::processTriangle(tri, partId, triangleIndex);
}
