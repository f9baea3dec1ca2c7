/*
 * Moves an object along a closed loop of points by distance travelled. SetRoute builds a table of
 * running distances, PointAt searches it to turn a distance into a position, and MoveTo blends
 * several such positions into an eye and a look-at point. Start fetches a route from the scene if
 * none was given, then LateUpdate advances the distance by speed and frame time.
 */
#include "engine/render/FlythroughCamera.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

void FlythroughCamera::SetRoute(std::vector<Vector3> points) {
    points_ = std::move(points);
    // Entry i is the distance from the start to point i, and the extra last entry closes the loop:
    // a square with 10 m sides gives 0, 10, 20, 30, 40.
    cumulative_.assign(points_.size() + 1, 0.0f);
    total_ = 0.0f;
    for (size_t i = 0; i < points_.size(); ++i) {
        cumulative_[i] = total_;
        total_ += Vector3::Distance(points_[i], points_[(i + 1) % points_.size()]);
    }
    cumulative_[points_.size()] = total_;
}

bool FlythroughCamera::SetRouteFromCircuit() {
    GameObject* circuit = GameObject::FindWithTag("WaypointCircuit");
    if (!circuit) return false;
    std::vector<Vector3> pts;
    for (Transform* t : circuit->transform()->children()) pts.push_back(t->position());
    if (pts.size() < 2) return false;
    SetRoute(std::move(pts));
    return true;
}

Vector3 FlythroughCamera::PointAt(float d) const {
    if (points_.empty()) return transform() ? transform()->position() : Vector3::zero();
    if (points_.size() == 1 || total_ <= 0.0f) return points_[0];
    d = Math::Repeat(d, total_);
    // The segment starts at the last entry not above d. On that square, d 25 finds entry 30, steps
    // back to i 2 and gives t 0.5. The clamp to the last segment covers d rounding up to the
    // total.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), d);
    size_t i = static_cast<size_t>(std::max<std::ptrdiff_t>(0, (it - cumulative_.begin()) - 1));
    i = std::min(i, points_.size() - 1);
    float seg = cumulative_[i + 1] - cumulative_[i];
    float t = seg > 0.0f ? (d - cumulative_[i]) / seg : 0.0f;
    return Vector3::Lerp(points_[i], points_[(i + 1) % points_.size()], t);
}

void FlythroughCamera::MoveTo(float d) {
    distance_ = d;
    if (points_.size() < 2) return;
    // Average a few points so corners of the route don't jerk the view.
    Vector3 pos = (PointAt(d - 4.0f) + PointAt(d) + PointAt(d + 4.0f)) / 3.0f + Vector3::up() * height;
    // The look-at point sits lower than the eye, 1.6 m against 4 m by default, which tilts the
    // view slightly down.
    Vector3 target = (PointAt(d + lookAhead - 5.0f) + PointAt(d + lookAhead) + PointAt(d + lookAhead + 5.0f)) / 3.0f +
                     Vector3::up() * (height * 0.4f);
    Vector3 fwd = target - pos;
    transform()->SetPositionAndRotation(pos, fwd.sqrMagnitude() > 1e-6f ? Quaternion::LookRotation(fwd)
                                                                        : transform()->rotation());
}

void FlythroughCamera::Start() {
    if (points_.empty() && !SetRouteFromCircuit()) Log::Warning("flythrough: no \"WaypointCircuit\" route in the scene");
    MoveTo(distance_);
}

void FlythroughCamera::LateUpdate() {
    if (points_.size() < 2) return;
    MoveTo(distance_ + speed * Time::deltaTime());
}
