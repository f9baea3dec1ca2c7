/*
 * Turns an ordered list of waypoints into tables of positions and cumulative distances, and
 * converts between a distance along the route and a place on it. Initialize or Cache must fill the
 * tables first; until then the position, index and progress queries return zero. GetRoutePosition
 * leaves its indices, ratio and control points in members, so each call replaces those of the call
 * before.
 */
#include "vehicles/route/WaypointRoute.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace KelLib::WaypointSystem {

// inited is set even when Cache finds fewer than two waypoints, so a list filled later needs a
// direct call to Cache.
void WaypointRoute::Initialize() {
    if (inited) return;
    inited = true;
    Cache(true);
}

void WaypointRoute::Cache(bool forceCache) {
    if (waypoints.size() > 1) {
        numPoints = static_cast<int>(waypoints.size());
        CachePositionsAndDistances(forceCache);
    }
}

// Changes only the list; queries keep using the old tables until Cache(true) is called.
void WaypointRoute::CollectChildWaypoints() {
    waypoints.clear();
    for (Transform* ch : transform()->children()) waypoints.emplace_back(ch);
}

// An open route gets one entry per waypoint, a loop one more that repeats waypoint 0 at the full
// length. Four waypoints in a square with 100 m sides give 0, 100, 200, 300 when open and 0, 100,
// 200, 300, 400 as a loop. Entries next to a missing waypoint may stay zero, and its segments add
// nothing to the sum.
void WaypointRoute::CachePositionsAndDistances(bool forceCache) {
    if ((Cached() && !forceCache) || waypoints.empty()) return;
    const int n = static_cast<int>(waypoints.size());
    numPoints = n;
    float sum = 0;
    if (routeType == RouteType::OpenRoute) {
        points.assign(static_cast<size_t>(n), Vector3::zero());
        distances.assign(static_cast<size_t>(n), 0.0f);
        for (int i = 0; i < n - 1; ++i) {
            Transform* a = waypoints[static_cast<size_t>(i)].get();
            Transform* b = waypoints[static_cast<size_t>(i + 1)].get();
            if (!a || !b) continue;
            points[static_cast<size_t>(i)] = a->position();
            distances[static_cast<size_t>(i)] = sum;
            sum += Vector3::Distance(a->position(), b->position());
        }
        if (Transform* last = waypoints.back().get()) points.back() = last->position();
        distances.back() = sum;
    } else {
        points.assign(static_cast<size_t>(n + 1), Vector3::zero());
        distances.assign(static_cast<size_t>(n + 1), 0.0f);
        for (int i = 0; i <= n; ++i) {
            Transform* a = waypoints[static_cast<size_t>(i % n)].get();
            Transform* b = waypoints[static_cast<size_t>((i + 1) % n)].get();
            if (!a || !b) continue;
            points[static_cast<size_t>(i)] = a->position();
            distances[static_cast<size_t>(i)] = sum;
            sum += Vector3::Distance(a->position(), b->position());
        }
    }
    // Zero marks the length as unknown, so FillLength takes it from the new table at the next
    // query.
    Length = 0;
    cached = true;
    const bool ascending =
        std::adjacent_find(distances.begin(), distances.end(), [](float a, float b) { return !(a <= b); }) == distances.end();
    // The size is kept instead of a flag: if the public table is later given another size, the
    // search falls back to the scan. The value ~0 matches no real size.
    ascendingSize_ = ascending ? distances.size() : ~size_t{0};
}

void WaypointRoute::FillLength() {
    if (Length == 0 && !distances.empty()) Length = distances.back();
}

// For distances 0, 100, 200, 300, 400 a dist of 250 gives 3 and exactly 200 gives 2. An empty
// table gives -1, so callers check for that first.
int WaypointRoute::FirstIndexAtOrAbove(float dist) const {
    const int count = static_cast<int>(distances.size());
    // Cars ask several times a step: search the ascending distances by halves. A route with a
    // missing waypoint has zeros among them and is scanned in order instead.
    if (ascendingSize_ == distances.size()) {
        if (count == 0 || !(dist <= distances.back())) return count - 1;  // beyond the end, or NaN
        return static_cast<int>(std::lower_bound(distances.begin(), distances.end(), dist) - distances.begin());
    }
    for (int m = 0; m < count; ++m)
        if (distances[static_cast<size_t>(m)] >= dist) return m;
    return count - 1;
}

Vector3 WaypointRoute::GetRoutePosition(float dist) {
    if (!Cached() || distances.empty()) return Vector3::zero();
    FillLength();
    auto pt = [this](int i) { return points[static_cast<size_t>(i)]; };
    auto dd = [this](int i) { return distances[static_cast<size_t>(i)]; };
    const int last = static_cast<int>(distances.size()) - 1;
    if (routeType == RouteType::OpenRoute) {
        dist = Math::Clamp(dist, 0.0f, Length);
        const int m = FirstIndexAtOrAbove(dist);
        // The curve needs a point on either side of the segment. The first and last segments of an
        // open route lack one, as m - 2 or m + 1 would leave the table, so they stay straight even
        // with smoothRoute.
        if (m < 2 || m == last) {
            p1n = m == 0 ? 0 : m - 1;
            p2n = m == 0 ? Math::Min(1, last) : m;
            lerpRatio = Math::InverseLerp(dd(p1n), dd(p2n), dist);
            P1 = pt(p1n);
            P2 = pt(p2n);
            return Vector3::Lerp(P1, P2, lerpRatio);
        }
        p1n = m - 1;
        p2n = m;
        lerpRatio = Math::InverseLerp(dd(p1n), dd(p2n), dist);
        P1 = pt(p1n);
        P2 = pt(p2n);
        if (!smoothRoute) return Vector3::Lerp(P1, P2, lerpRatio);
        p0n = m - 2;
        p3n = m + 1;
        P0 = pt(p0n);
        P3 = pt(p3n);
        return CatmullRom(P0, P1, P2, P3, lerpRatio);
    }
    if (routeType == RouteType::ClosedCircuit) {
        if (Length <= 0) return pt(0);
        dist = Math::Repeat(dist, Length);
        const int m = FirstIndexAtOrAbove(dist);
        p2n = m;
        p1n = Wrap(m - 1);
        // Uses m before wrapping. On the 400 m loop a dist of 350 gives m = 4 and a ratio of 0.5
        // between 300 and 400; the wrapped index 0 would supply distance 0 as the end.
        lerpRatio = Math::InverseLerp(dd(p1n), dd(m), dist);
        if (!smoothRoute) {
            P1 = pt(p1n);
            P2 = pt(m);
            return Vector3::Lerp(P1, P2, lerpRatio);
        }
        p0n = Wrap(m - 2);
        p2n = Wrap(m);
        p3n = Wrap(m + 1);
        P0 = pt(p0n);
        P1 = pt(p1n);
        P2 = pt(p2n);
        P3 = pt(p3n);
        return CatmullRom(P0, P1, P2, P3, lerpRatio);
    }
    return Vector3::zero();
}

// The direction comes from a second position 0.1 m further on. At the end of an open route both
// are clamped to the same point, which leaves no direction.
RoutePoint WaypointRoute::GetRoutePoint(float dist, bool getIndex) {
    Vector3 p = GetRoutePosition(dist);
    Vector3 ahead = GetRoutePosition(dist + 0.1f);
    Vector3 dir = (ahead - p).normalized();
    return RoutePoint(getIndex ? GetWaypointIndex(dist + 3.0f) : 0, p, dir);
}

int WaypointRoute::GetWaypointIndex(float progressDistance) {
    if (!Cached() || distances.empty()) return 0;
    FillLength();
    if (routeType == RouteType::OpenRoute) {
        // Clamped, not wrapped: a car at the end of an open route stays at the last waypoint.
        const float d = Math::Clamp(progressDistance, 0.0f, Length);
        return Math::Clamp(FirstIndexAtOrAbove(d), 0, numPoints - 1);
    }
    const float d = Length > 0 ? Math::Repeat(progressDistance, Length) : 0.0f;
    // The entry found lies ahead, so one is taken off to get the start of the segment: 250 on the
    // 400 m loop gives 2, where an open route gives 3.
    return Wrap(FirstIndexAtOrAbove(d) - 1);
}

// Undoes the difference in GetWaypointIndex, whose open-route index is the waypoint ahead: index 3
// there and index 2 on a loop both give 200 with 100 m segments.
float WaypointRoute::GetProgressDistanceOnNode(int nodeIndex) const {
    if (!Cached() || distances.empty()) return 0;
    int i = routeType == RouteType::OpenRoute ? nodeIndex - 1 : nodeIndex;
    i = Math::Clamp(i, 0, static_cast<int>(distances.size()) - 1);
    return distances[static_cast<size_t>(i)];
}

Transform* WaypointRoute::GetWaypoint(int index) const {
    if (index < 0 || index >= static_cast<int>(waypoints.size())) return nullptr;
    return waypoints[static_cast<size_t>(index)].get();
}

Transform* WaypointRoute::GetLastWaypoint() const {
    return waypoints.empty() ? nullptr : waypoints.back().get();
}

// The curve passes through p1 and p2, while p0 and p3 only shape its bend. The distance tables
// measure straight lines between waypoints, so equal steps of dist are only roughly equal steps on
// the curve.
Vector3 WaypointRoute::CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float i) {
    const float i2 = i * i, i3 = i2 * i;
    return 0.5f * (2.0f * p1 + (p2 - p0) * i + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * i2 +
                   (3.0f * p1 - p0 - 3.0f * p2 + p3) * i3);
}

// A negative prevNearestNodeId searches all nodes; otherwise the search starts from that node and
// the id returned is that node or the next. Callers can therefore feed the id back in at each call
// and follow the route, instead of jumping to a nearby but unrelated stretch.
float WaypointRoute::GetProgress(Vector3 position, int& currentNearestNodeID, int prevNearestNodeId) {
    currentNearestNodeID = 0;
    if (!Cached() || numPoints < 2) return 0;
    FillLength();
    const bool loop = routeType == RouteType::ClosedCircuit;
    int node = prevNearestNodeId;
    if (node < 0) {
        // Compared with squared distances, so nodes further away than about 316 m are not
        // considered and node 0 stands if none is nearer.
        float best = 99999.0f;
        node = 0;
        for (int i = 0; i < numPoints; ++i) {
            const float d = (points[static_cast<size_t>(i)] - position).sqrMagnitude();
            if (d < best) {
                best = d;
                node = i;
            }
        }
    }
    node = Math::Clamp(node, 0, numPoints - 1);
    auto segment = [&](int a, int b, float& ratio) {
        Vector3 A = points[static_cast<size_t>(a)], B = points[static_cast<size_t>(b)];
        Vector3 ab = B - A;
        const float len2 = ab.sqrMagnitude();
        ratio = len2 > 0 ? Math::Clamp01(Vector3::Dot(position - A, ab) / len2) : 0.0f;
        // The segment closing a loop ends at the full length, not at node 0's own distance of 0. A
        // quarter of the way from 300 to 400 then gives 325 instead of 225.
        float db = distances[static_cast<size_t>(b)];
        if (loop && b == 0) db = Length;
        return Math::Lerp(distances[static_cast<size_t>(a)], db, ratio);
    };
    int next = node + 1;
    if (next >= numPoints) next = loop ? 0 : numPoints - 1;
    Vector3 A = points[static_cast<size_t>(node)];
    // A positive dot product means the position lies ahead of the node, so the outgoing segment is
    // used; otherwise the incoming one is.
    if (next != node && Vector3::Dot(position - A, points[static_cast<size_t>(next)] - A) > 0) {
        float ratio = 0;
        const float d = segment(node, next, ratio);
        currentNearestNodeID = ratio > 0.5f ? next : node;
        return d;
    }
    int prev = node - 1;
    if (prev < 0) prev = loop ? numPoints - 1 : 0;
    currentNearestNodeID = node;
    // Before the first node of an open route there is no incoming segment, so progress stays at
    // that node's distance.
    if (prev == node) return distances[static_cast<size_t>(node)];
    float ratio = 0;
    // On a loop the segment into node 0 ends at the full length.
    if (loop && node == 0) {
        Vector3 Pp = points[static_cast<size_t>(prev)];
        Vector3 ab = A - Pp;
        const float len2 = ab.sqrMagnitude();
        ratio = len2 > 0 ? Math::Clamp01(Vector3::Dot(position - Pp, ab) / len2) : 0.0f;
        return Math::Lerp(distances[static_cast<size_t>(prev)], Length, ratio);
    }
    return segment(prev, node, ratio);
}

}  // namespace KelLib::WaypointSystem
