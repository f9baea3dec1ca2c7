/*
 * Answers segment queries against the triangles of many static Bullet meshes. Add copies each
 * mesh's triangles in local space along with a padded world box, then Build sorts them into a grid
 * of vertical columns and a bounding-box tree. Queries see only what the last Build took in.
 * Raycast first tries the one column under the segment and walks the tree only when the segment
 * crosses columns. Both paths end in Test, which culls by box, takes the segment into the mesh's
 * space and lets the callback change the limit.
 */
#include "engine/physics/TriangleBvh.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

namespace {
Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

// Bullet's triangle ray test step for step (btTriangleRaycastCallback without flags): the
// fraction at which the segment crosses the triangle's plane when that is below `limit` and the
// crossing lies inside the edges (with Bullet's edge tolerance), else a negative value.
float Cross(const float* v, const btVector3& from, const btVector3& to, float limit, btVector3& normalOut) {
    const btVector3 vert0(v[0], v[1], v[2]), vert1(v[3], v[4], v[5]), vert2(v[6], v[7], v[8]);
    const btVector3 v10 = vert1 - vert0;
    const btVector3 v20 = vert2 - vert0;
    btVector3 normal = v10.cross(v20);
    const btScalar dist = vert0.dot(normal);
    btScalar distA = normal.dot(from);
    distA -= dist;
    btScalar distB = normal.dot(to);
    distB -= dist;
    // distA and distB are signed distances to the plane, scaled by the normal's length. A product
    // of zero leaves here too, so a segment that starts or ends exactly on the plane, or a
    // triangle with no area, gives no hit.
    if (distA * distB >= btScalar(0.0)) return -1.0f;  // both ends on one side
    const btScalar projLength = distA - distB;
    // The normal's length cancels out: distA = 3 and distB = -1 give 3 / 4 = 0.75, three quarters
    // of the way along.
    const btScalar distance = distA / projLength;
    // The negated comparison also turns away a NaN distance, which the sign test above lets
    // through.
    if (!(distance < limit)) return -1.0f;
    // The edge products below grow with the squared length of the normal, so a tolerance taken
    // from the same quantity is relative to the triangle's size.
    btScalar edgeTolerance = normal.length2();
    edgeTolerance *= btScalar(-0.0001);
    btVector3 point;
    point.setInterpolate3(from, to, distance);
    const btVector3 v0p = vert0 - point;
    const btVector3 v1p = vert1 - point;
    if (btScalar(v0p.cross(v1p).dot(normal)) < edgeTolerance) return -1.0f;
    const btVector3 v2p = vert2 - point;
    if (btScalar(v1p.cross(v2p).dot(normal)) < edgeTolerance) return -1.0f;
    if (btScalar(v2p.cross(v0p).dot(normal)) < edgeTolerance) return -1.0f;
    normal.normalize();
    normalOut = distA <= btScalar(0.0) ? -normal : normal;  // seen from behind: face the ray
    return distance;
}
}  // namespace

void TriangleBvh::Clear() {
    tree_ = AabbTree();
    owners_.clear();
    triangles_.clear();
    boxes_.clear();
    columnStart_.clear();
    columnTriangles_.clear();
    cellsX_ = cellsZ_ = 0;
}

bool TriangleBvh::Add(btCollisionObject* object) {
    auto* shape = static_cast<const btBvhTriangleMeshShape*>(object->getCollisionShape());
    const btStridingMeshInterface* mesh = shape->getMeshInterface();
    if (mesh->getNumSubParts() != 1) return false;
    const unsigned char* vertexBase = nullptr;
    const unsigned char* indexBase = nullptr;
    int vertexCount = 0, vertexStride = 0, indexStride = 0, faceCount = 0;
    PHY_ScalarType vertexType, indexType;
    mesh->getLockedReadOnlyVertexIndexBase(&vertexBase, vertexCount, vertexType, vertexStride, &indexBase, indexStride,
                                           faceCount, indexType, 0);
    const bool readable = vertexType == PHY_FLOAT && indexType == PHY_INTEGER;
    if (readable) {
        const btVector3 scale = mesh->getScaling();
        const btTransform& pose = object->getWorldTransform();
        // Triangles name their owner by index, which stays valid when owners_ reallocates.
        const int owner = static_cast<int>(owners_.size());
        // The flag is set only for an exactly unrotated pose at the origin, where Test can use the
        // world segment as it is.
        owners_.push_back({object, pose.inverse(), pose.getBasis() == btMatrix3x3::getIdentity() &&
                                                       pose.getOrigin() == btVector3(0, 0, 0)});
        for (int f = 0; f < faceCount; ++f) {
            const auto* idx = reinterpret_cast<const int*>(indexBase + static_cast<size_t>(f) * indexStride);
            Triangle t{};
            t.index = f;
            t.owner = owner;
            btVector3 lo, hi;
            for (int k = 0; k < 3; ++k) {
                const auto* p = reinterpret_cast<const float*>(vertexBase + static_cast<size_t>(idx[k]) * vertexStride);
                // As Bullet reads them: each coordinate times the mesh scaling.
                const btVector3 local(p[0] * scale.getX(), p[1] * scale.getY(), p[2] * scale.getZ());
                for (int a = 0; a < 3; ++a) t.v[3 * k + a] = local[a];
                const btVector3 world = pose * local;
                // The first vertex seeds both corners, because lo and hi start without a value.
                if (k == 0) lo = hi = world;
                lo.setMin(world);
                hi.setMax(world);
            }
            // The crossing test accepts points slightly outside the edges (about 1e-4 of the
            // triangle's size) and rounds; the box grows to cover that so no accepted hit is culled.
            const btVector3 size = hi - lo;
            btVector3 extent = lo.absolute();
            extent.setMax(hi.absolute());
            const float magnitude = extent[extent.maxAxis()];
            // A triangle 2 m across near coordinate 1000 gets 0.002 + 0.001 + 0.000001, about 3 mm
            // on each side. The middle term follows the coarser float rounding far from the
            // origin, and the last keeps the padding above zero.
            const float pad = size[size.maxAxis()] * 1e-3f + magnitude * 1e-6f + 1e-6f;
            const btVector3 grow(pad, pad, pad);
            const AabbTree::Box box{FromBt(lo - grow), FromBt(hi + grow)};
            for (int a = 0; a < 3; ++a) {
                t.lo[a] = box.min[a];
                t.hi[a] = box.max[a];
            }
            // Both lists grow together, so entry i of each describes the same triangle until Build
            // reorders them.
            boxes_.push_back(box);
            triangles_.push_back(t);
        }
    }
    // Pairs with the lock above and has to run for an unreadable layout as well.
    mesh->unLockReadOnlyVertexBase(0);
    return readable;
}

void TriangleBvh::Build() {
    // Columns come first: BuildColumns matches boxes_[i] with triangles_[i], and the reordering
    // below ends that match.
    BuildColumns();
    tree_.Build(boxes_, 4);
    std::vector<Triangle> ordered;
    ordered.reserve(triangles_.size());
    // After this copy, the first and count that the tree hands to Raycast's callback address
    // triangles_ directly.
    for (int slot : tree_.order()) ordered.push_back(triangles_[static_cast<size_t>(slot)]);
    triangles_.swap(ordered);
    // Each triangle carries its own box in lo and hi, so the list is no longer needed. Adding a
    // new set starts with Clear, since boxes_ would otherwise not line up with the triangles
    // already held.
    boxes_.clear();
    boxes_.shrink_to_fit();
}

void TriangleBvh::BuildColumns() {
    columnStart_.clear();
    columnTriangles_.clear();
    cellsX_ = cellsZ_ = 0;
    if (boxes_.empty()) return;
    float x0 = boxes_[0].min.x, x1 = boxes_[0].max.x, z0 = boxes_[0].min.z, z1 = boxes_[0].max.z;
    for (const AabbTree::Box& b : boxes_) {
        x0 = std::min(x0, b.min.x);
        x1 = std::max(x1, b.max.x);
        z0 = std::min(z0, b.min.z);
        z1 = std::max(z1, b.max.z);
    }
    // Cells about the size of a wheel's reach, coarser when the area would need too many.
    constexpr float kCellSize = 4.0f;
    constexpr double kMaxCells = 1 << 22;
    cellSize_ = kCellSize;
    // An area of 16 by 16 km would need 4001 × 4001 cells at 4 m, about 16 million; at 8 m it
    // needs 2001 × 2001, about 4 million, which is under the cap.
    while (static_cast<double>((x1 - x0) / cellSize_ + 1) * static_cast<double>((z1 - z0) / cellSize_ + 1) > kMaxCells)
        cellSize_ *= 2.0f;
    originX_ = x0;
    originZ_ = z0;
    cellsX_ = static_cast<int>((x1 - x0) / cellSize_) + 1;
    cellsZ_ = static_cast<int>((z1 - z0) / cellSize_) + 1;
    auto cellX = [this](float x) { return std::clamp(static_cast<int>(std::floor((x - originX_) / cellSize_)), 0, cellsX_ - 1); };
    auto cellZ = [this](float z) { return std::clamp(static_cast<int>(std::floor((z - originZ_) / cellSize_)), 0, cellsZ_ - 1); };
    columnStart_.assign(static_cast<size_t>(cellsX_) * static_cast<size_t>(cellsZ_) + 1, 0);
    // Counts go one place to the right so that the running sum below turns them into start
    // offsets. Counts of 2, 0 and 3 are stored as 0, 2, 0, 3 and become 0, 2, 2, 5, so the third
    // cell owns entries 2 to 4.
    for (const AabbTree::Box& b : boxes_)
        for (int z = cellZ(b.min.z); z <= cellZ(b.max.z); ++z)
            for (int x = cellX(b.min.x); x <= cellX(b.max.x); ++x) ++columnStart_[static_cast<size_t>(z) * cellsX_ + x + 1];
    for (size_t c = 1; c < columnStart_.size(); ++c) columnStart_[c] += columnStart_[c - 1];
    columnTriangles_.resize(columnStart_.back());
    // Next free entry of each cell, kept as a copy so that columnStart_ still holds the starts.
    // The last offset is the total and belongs to no cell.
    std::vector<uint32_t> fill(columnStart_.begin(), columnStart_.end() - 1);
    // A triangle that spans several cells is copied into each. This pass must visit exactly the
    // cells counted above, or entries would spill into a neighbour's range.
    for (size_t i = 0; i < boxes_.size(); ++i) {
        const AabbTree::Box& b = boxes_[i];
        for (int z = cellZ(b.min.z); z <= cellZ(b.max.z); ++z)
            for (int x = cellX(b.min.x); x <= cellX(b.max.x); ++x)
                columnTriangles_[fill[static_cast<size_t>(z) * cellsX_ + x]++] = triangles_[i];
    }
}

// True means the query is settled and limit holds the answer, hit or not; false leaves limit
// untouched for the tree walk.
bool TriangleBvh::RaycastColumn(const btVector3& from, const btVector3& to, float& limit, HitFn report,
                                void* context) const {
    if (cellsX_ == 0) return true;  // no triangles at all
    // Same arithmetic as when the triangles were put into cells, so a triangle whose box
    // reaches the segment's footprint is always in the footprint's cell.
    const float fx = std::floor((std::min(from.x(), to.x()) - originX_) / cellSize_);
    const float tx = std::floor((std::max(from.x(), to.x()) - originX_) / cellSize_);
    const float fz = std::floor((std::min(from.z(), to.z()) - originZ_) / cellSize_);
    const float tz = std::floor((std::max(from.z(), to.z()) - originZ_) / cellSize_);
    if (!(fx == tx && fz == tz)) return false;  // crosses columns (or is not finite)
    // Outside the grid there is no triangle box to reach, so the query ends without a hit. The
    // check must also precede the casts to size_t below, which need values in range.
    if (fx < 0 || fz < 0 || fx >= static_cast<float>(cellsX_) || fz >= static_cast<float>(cellsZ_)) return true;
    const size_t cell = static_cast<size_t>(fz) * static_cast<size_t>(cellsX_) + static_cast<size_t>(fx);
    const auto begin = columnTriangles_.begin() + columnStart_[cell];
    const auto end = columnTriangles_.begin() + columnStart_[cell + 1];
    limit = Test(begin, end, from, to, limit, report, context);
    return true;
}

template <class It>
float TriangleBvh::Test(It begin, It end, const btVector3& from, const btVector3& to, float limit, HitFn report,
                        void* context) const {
    btVector3 low = from, high = from;
    low.setMin(to);
    high.setMax(to);
    int current = -1;  // owner whose space localFrom / localTo are in
    btVector3 localFrom = from, localTo = to;
    for (It it = begin; it != end; ++it) {
        const Triangle& tri = *it;
        if (tri.lo[1] > high.y() || tri.hi[1] < low.y() || tri.lo[0] > high.x() || tri.hi[0] < low.x() ||
            tri.lo[2] > high.z() || tri.hi[2] < low.z())
            continue;  // the segment's box misses the triangle's
        // A run of triangles from one mesh costs a single transform of the segment.
        if (tri.owner != current) {
            current = tri.owner;
            const Owner& o = owners_[static_cast<size_t>(current)];
            localFrom = o.identity ? from : o.toLocal * from;
            localTo = o.identity ? to : o.toLocal * to;
        }
        btVector3 normal;
        // The fraction holds in world space as well, because an affine transform keeps ratios
        // along a line.
        const float fraction = Cross(tri.v, localFrom, localTo, limit, normal);
        if (fraction < 0.0f) continue;
        // The new limit applies to the triangles that follow: once a hit lowers it to 0.4, a
        // crossing at 0.7 is refused by Cross.
        limit = report(context, owners_[static_cast<size_t>(tri.owner)].object, tri.index, normal, fraction);
    }
    return limit;
}

float TriangleBvh::Raycast(const btVector3& from, const btVector3& to, float limit, HitFn report,
                           void* context) const {
    if (RaycastColumn(from, to, limit, report, context)) return limit;
    const AabbTree::Ray ray = AabbTree::MakeRay(FromBt(from), FromBt(to - from));
    return tree_.Raycast(ray, limit, [&](int first, int count, float hitFraction) {
        const auto begin = triangles_.begin() + first;
        return Test(begin, begin + count, from, to, hitFraction, report, context);
    });
}
