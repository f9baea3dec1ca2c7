#pragma once
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Vector3.h"

/// Development view: moves its object (a camera) along a closed route at a steady speed,
/// looking ahead along the route. The route is given as points, or taken from the children of
/// the object tagged "WaypointCircuit" in the loaded scene.
class FlythroughCamera final : public Behaviour {
public:
    /// Metres per second along the route.
    float speed = 25.0f;
    /// Height above the route in metres.
    float height = 4.0f;
    /// How far ahead the camera looks, metres along the route.
    float lookAhead = 25.0f;

    void SetRoute(std::vector<Vector3> points);
    /// Takes the route from the children of the "WaypointCircuit"-tagged object; false when none.
    bool SetRouteFromCircuit();
    const std::vector<Vector3>& route() const { return points_; }
    /// Route length in metres (closed loop).
    float length() const { return total_; }
    /// Point at `distance` metres along the closed route (wraps).
    Vector3 PointAt(float distance) const;
    /// Places the camera at `distance` along the route.
    void MoveTo(float distance);
    float distance() const { return distance_; }

protected:
    void Start() override;
    void LateUpdate() override;

private:
    std::vector<Vector3> points_;
    std::vector<float> cumulative_;
    float total_ = 0.0f;
    float distance_ = 0.0f;
};
