#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "vehicles/route/RoutePoint.h"

namespace KelLib::WaypointSystem {

/// The track's route: waypoint objects in driving order (a loop or an open route) with their
/// cumulative distances and a smooth curve through them. Distances are metres along the route.
class WaypointRoute : public Behaviour {
public:
    RouteType routeType = RouteType::ClosedCircuit;
    bool smoothRoute = true;
    std::vector<Ref<Transform>> waypoints;
    std::vector<Vector3> points;
    std::vector<float> distances;
    float Length = 0;
    int numPoints = 0;
    bool cached = false;
    int p0n = 0, p1n = 0, p2n = 0, p3n = 0;
    float lerpRatio = 0;
    Vector3 P0, P1, P2, P3;
    bool inited = false;

    /// The cache is kept on every platform (queries never silently return zero once built).
    bool Cached() const { return cached; }
    static bool IsMobileDevice() { return false; }
    static bool CanRebuildPath() { return !IsMobileDevice(); }
    static bool EditorPlaying() { return false; }

    /// Builds the cache once (when there is more than one waypoint).
    void Initialize();
    /// The same without the once-only guard.
    void Cache(bool forceCache);
    /// Fills `points` and `distances` from the waypoints.
    void CachePositionsAndDistances(bool forceCache);

    /// Position at `dist` metres along the route (wrapped on a loop, clamped on an open route).
    Vector3 GetRoutePosition(float dist);
    /// Position and unit direction at `dist`; with getIndex the waypoint index 3 m ahead.
    RoutePoint GetRoutePoint(float dist, bool getIndex);
    /// Waypoint at or ahead of the distance (open route), at or behind it (loop); 0 uncached.
    int GetWaypointIndex(float progressDistance);
    /// Distance at which node `nodeIndex` starts (index clamped into the table); 0 uncached.
    float GetProgressDistanceOnNode(int nodeIndex) const;
    /// Waypoint `index`, or null past either end.
    Transform* GetWaypoint(int index) const;
    Transform* GetLastWaypoint() const;
    /// Uniform Catmull-Rom point between p1 (i = 0) and p2 (i = 1).
    static Vector3 CatmullRom(Vector3 p0, Vector3 p1, Vector3 p2, Vector3 p3, float i);
    /// Distance along the route of `position`, projected on the segment around the nearest node.
    float GetProgress(Vector3 position, int& currentNearestNodeID, int prevNearestNodeId);

    /// Fills `waypoints` from the children of this object, in sibling order.
    void CollectChildWaypoints();

private:
    int FirstIndexAtOrAbove(float dist) const;
    // Size of `distances` when last filled if they ascend (none else): a binary search holds then.
    size_t ascendingSize_ = ~size_t{0};
    int Wrap(int i) const { return numPoints > 0 ? ((i % numPoints) + numPoints) % numPoints : 0; }
    void FillLength();
};

}  // namespace KelLib::WaypointSystem
