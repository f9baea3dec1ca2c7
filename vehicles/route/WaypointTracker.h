#pragma once
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "vehicles/route/RoutePoint.h"

namespace KelLib::WaypointSystem {

class WaypointRoute;

/// Follows one car along the scene's route: its progress distance (ranking, recovery pose), the
/// route point at that progress and a look-ahead target object the assists steer toward.
/// A plain object owned by its car.
class WaypointTracker {
public:
    float positionOffset = 10;
    float targetFactor = 0;
    float rotationOffset = 10;
    float speedFactor = 0;
    int progressNum = 0;
    bool pathComplete = false;
    float ProgressDistance = 0;
    float PathLength = 0;
    Ref<WaypointRoute> route;
    Ref<Transform> Target;
    RoutePoint ProgressPoint;
    int CurrentWaypointIndex = 0;
    float speed = 0;
    Vector3 lastPosition;
    Ref<Transform> follower;
    static inline const std::string ROUTE_TAG = "WaypointCircuit";
    static inline const std::string TARGET_NAME = "WP_Target";
    float pointToPointThreshold = 0.3f;
    float offset = 0;
    bool Inited = false;
    bool Enabled = false;

    /// Finds the scene's route and creates the target under the follower; stays not Inited
    /// when the scene has no route.
    void Initialize(Transform* follower, float offset);
    /// Starts or stops tracking; progress restarts at node `nodeIndex`'s distance (0 for node 0).
    void SetEnabled(bool enable, int nodeIndex);
    void Clear() {}
    /// One frame of tracking (deltaTime in seconds).
    void Update(float deltaTime);
    /// The route's waypoint at CurrentWaypointIndex, or null.
    Transform* GetCurrentWaypoint() const;
};

}  // namespace KelLib::WaypointSystem
