#pragma once
#include "engine/core/Vector3.h"

namespace KelLib::WaypointSystem {

/// Whether a route loops back to its first waypoint.
enum class RouteType { ClosedCircuit = 0, OpenRoute = 1 };

/// A point of a route: the waypoint index it belongs to (or 0), its position and the unit
/// direction of the route there (zero where the route no longer moves).
struct RoutePoint {
    int index = 0;
    Vector3 position;
    Vector3 direction;

    RoutePoint() = default;
    RoutePoint(int index_, Vector3 position_, Vector3 direction_)
        : index(index_), position(position_), direction(direction_) {}
};

}  // namespace KelLib::WaypointSystem
