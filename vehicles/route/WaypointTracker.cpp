/*
 * Keeps a route progress distance for one follower and drags a target object along the route ahead
 * of it. Initialize must find a route before Update does anything, and SetEnabled must switch
 * tracking on. Each Update measures a point near the follower, moves the target, then pushes
 * ProgressDistance forward when that point has passed the route point at the current progress. The
 * smooth and point-to-point modes place the target differently but share this progress test.
 */
#include "vehicles/route/WaypointTracker.h"

#include "engine/core/GameObject.h"
#include "vehicles/route/WaypointRoute.h"

namespace KelLib::WaypointSystem {

void WaypointTracker::Initialize(Transform* follower_, float offset_) {
    follower = follower_;
    offset = offset_;
    pathComplete = false;
    // A route that is already set is kept as it is; only one found here gets its own Initialize
    // call. Without a route the method returns before Inited is set.
    if (!route) {
        WaypointRoute* found = nullptr;
        if (GameObject* tagged = GameObject::FindWithTag(ROUTE_TAG)) found = tagged->GetComponent<WaypointRoute>();
        if (!found) found = GameObject::FindObjectOfType<WaypointRoute>();
        if (!found) return;
        route = found;
        found->Initialize();
    }
    if (!Target) {
        GameObject* t = GameObject::Create(TARGET_NAME, follower_);
        Target = t->transform();
    } else {
        Target->SetPositionAndRotation(Vector3::zero(), Quaternion::identity());
    }
    PathLength = route->GetProgressDistanceOnNode(static_cast<int>(route->waypoints.size()));
    ProgressDistance = 0;
    CurrentWaypointIndex = 0;
    speed = 0;
    Inited = true;
}

void WaypointTracker::SetEnabled(bool enable, int nodeIndex) {
    Enabled = enable;
    ProgressDistance = (nodeIndex == 0 || !route) ? 0.0f : route->GetProgressDistanceOnNode(nodeIndex);
}

void WaypointTracker::Update(float deltaTime) {
    if (!Inited || !Enabled) return;
    WaypointRoute* r = route.get();
    Transform* f = follower.get();
    if (!r || !f) return;
    const Vector3 p = f->position() + f->forward() * offset;
    Transform* target = Target.get();
    if (r->smoothRoute) {
        // The blend factor is deltaTime itself, so the speed is smoothed: at 0.02 s it moves 2% of
        // the way to the newly measured value. The test also prevents a division by zero.
        if (deltaTime > 0) speed = Math::Lerp(speed, (lastPosition - p).magnitude() / deltaTime, deltaTime);
        if (target) {
            target->setPosition(r->GetRoutePosition(ProgressDistance + positionOffset + targetFactor * speed));
            RoutePoint d = r->GetRoutePoint(ProgressDistance + rotationOffset + speedFactor * speed, false);
            if (d.direction != Vector3::zero()) target->setRotation(Quaternion::LookRotation(d.direction, Vector3::up()));
        }
        ProgressPoint = r->GetRoutePoint(ProgressDistance, true);
        CurrentWaypointIndex = ProgressPoint.index;
        const Vector3 delta = ProgressPoint.position - p;
        // A negative dot product means the progress point lies behind p along the route. Half the
        // gap is added per frame, so a point 4 units behind adds 2; progress is never reduced
        // here.
        if (Vector3::Dot(delta, ProgressPoint.direction) < 0) ProgressDistance += delta.magnitude() * 0.5f;
    } else {
        const int n = static_cast<int>(r->waypoints.size());
        if (target && n > 0) {
            if ((target->position() - p).magnitude() < pointToPointThreshold) progressNum = (progressNum + 1) % n;
            if (Transform* wp = r->GetWaypoint(progressNum)) target->SetPositionAndRotation(wp->position(), wp->rotation());
        }
        RoutePoint rp = r->GetRoutePoint(ProgressDistance, false);
        const Vector3 delta = rp.position - p;
        if (Vector3::Dot(delta, rp.direction) < 0) ProgressDistance += delta.magnitude();
    }
    lastPosition = p;
    // Once set, the flag stays set until Initialize runs again; SetEnabled resets the distance but
    // not this.
    if (ProgressDistance > PathLength) pathComplete = true;
}

Transform* WaypointTracker::GetCurrentWaypoint() const {
    WaypointRoute* r = route.get();
    return r ? r->GetWaypoint(CurrentWaypointIndex) : nullptr;
}

}  // namespace KelLib::WaypointSystem
