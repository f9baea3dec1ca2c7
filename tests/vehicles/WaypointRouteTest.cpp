/*
 * Builds waypoint routes from child objects and checks how a distance along them turns into a
 * position, a direction and a waypoint index, on open routes and closed loops. The same distance
 * table serves the tracker tests, where a car's movement is turned into progress and a look-ahead
 * target. A route needs its type and smoothing set and its children collected before it is
 * initialised. The tracker is stepped by hand with a fixed time step, so no frames are involved.
 */
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "tests/engine/core/EngineFixture.h"
#include "vehicles/route/WaypointRoute.h"
#include "vehicles/route/WaypointTracker.h"

using namespace KelLib::WaypointSystem;

namespace {
class WaypointRouteTest : public EngineFixture {
protected:
    // Waypoints become children in the order of pts, so an index in pts is also the waypoint
    // index. The tracker is never handed the returned route; it has to find this object in the
    // scene itself.
    WaypointRoute* Route(const std::vector<Vector3>& pts, RouteType type, bool smooth = true) {
        GameObject* go = GameObject::Create("Route");
        go->setTag("WaypointCircuit");
        for (size_t i = 0; i < pts.size(); ++i)
            GameObject::Create("WP" + std::to_string(i), go->transform())->transform()->setPosition(pts[i]);
        auto* r = go->AddComponent<WaypointRoute>();
        r->routeType = type;
        r->smoothRoute = smooth;
        r->CollectChildWaypoints();
        r->Initialize();
        return r;
    }
    // Four corners of a 25 m square: a loop of length 100.
    WaypointRoute* Square() { return Route({{0, 0, 0}, {0, 0, 25}, {25, 0, 25}, {25, 0, 0}}, RouteType::ClosedCircuit, false); }
};
}  // namespace

TEST_F(WaypointRouteTest, OpenRouteAlongALine) {
    WaypointRoute* r = Route({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}}, RouteType::OpenRoute);
    EXPECT_TRUE(r->Cached()) << "the cache works off the phone platforms too";
    EXPECT_EQ(r->GetRoutePosition(5), Vector3(0, 0, 5));
    EXPECT_EQ(r->GetRoutePosition(15), Vector3(0, 0, 15)) << "Catmull-Rom on a line stays on it";
    EXPECT_EQ(r->GetRoutePosition(40), Vector3(0, 0, 30));
    // The waypoints lie at 0, 10, 20 and 30, and the first of these to reach 15 is 20, at index 2.
    EXPECT_EQ(r->GetWaypointIndex(15), 2);
    // Node 2 answers with waypoint 1's distance of 10, not with waypoint 2's own 20.
    EXPECT_FLOAT_EQ(r->GetProgressDistanceOnNode(2), 10);
    EXPECT_EQ(r->GetWaypointIndex(30), 3) << "the end of an open route is its last waypoint, not index 0";
    EXPECT_EQ(r->GetWaypointIndex(45), 3);
    EXPECT_FLOAT_EQ(r->GetProgressDistanceOnNode(0), 0) << "node distances are bounds-checked";
    EXPECT_FLOAT_EQ(r->GetProgressDistanceOnNode(99), 30);
    EXPECT_EQ(r->GetRoutePoint(30, false).direction, Vector3::zero()) << "no direction past the end";
    EXPECT_EQ(r->GetRoutePoint(5, false).direction, Vector3(0, 0, 1));
    EXPECT_EQ(r->GetWaypoint(4), nullptr);
    EXPECT_EQ(r->GetWaypoint(-1), nullptr);
}

TEST_F(WaypointRouteTest, ClosedCircuitWrapsAndIndexesBehind) {
    WaypointRoute* r = Square();
    // The total includes the closing leg from the last corner back to the first, from 75 to 100.
    EXPECT_FLOAT_EQ(r->GetProgressDistanceOnNode(4), 100);
    EXPECT_EQ(r->GetRoutePosition(130), r->GetRoutePosition(30));
    // 30 is 5 m past the corner at 25, on the leg that runs along x.
    EXPECT_EQ(r->GetRoutePosition(30), Vector3(5, 0, 25));
    // -10 wraps to 90, which is 15 m along the closing leg from x = 25 towards 0, so x = 10.
    EXPECT_EQ(r->GetRoutePosition(-10), Vector3(10, 0, 0));
    EXPECT_EQ(r->GetWaypointIndex(50), 1) << "exactly on waypoint 2's distance gives waypoint 1";
    EXPECT_EQ(r->GetWaypointIndex(0), 3) << "on waypoint 0 it wraps to the last waypoint";
    // On a closed route the answer is the waypoint behind: 60 lies between waypoint 2 at 50 and
    // waypoint 3 at 75.
    EXPECT_EQ(r->GetWaypointIndex(60), 2);
    // Smooth: the curve passes through the waypoints.
    r->smoothRoute = true;
    // Smoothing is switched on after Initialize and takes effect without rebuilding the cache.
    EXPECT_EQ(r->GetRoutePosition(25), Vector3(0, 0, 25));
    EXPECT_EQ(r->GetRoutePosition(75), Vector3(25, 0, 0));
}

// The waypoint at a distance is the first whose distance reaches it, with repeated distances
// and with the zeros a missing waypoint leaves in the table.
TEST_F(WaypointRouteTest, WaypointIndexIsTheFirstReachingTheDistance) {
    WaypointRoute* twice = Route({{0, 0, 0}, {0, 0, 10}, {0, 0, 10}, {0, 0, 20}}, RouteType::OpenRoute);
    EXPECT_EQ(twice->GetWaypointIndex(10), 1) << "a repeated waypoint: the first of the two";
    EXPECT_EQ(twice->GetWaypointIndex(10.5f), 3);

    WaypointRoute* gap = Route({{0, 0, 0}, {0, 0, 10}, {0, 0, 20}, {0, 0, 30}, {0, 0, 40}}, RouteType::OpenRoute);
    gap->waypoints[3] = Ref<Transform>();
    gap->CachePositionsAndDistances(true);
    // Waypoint 3 is gone, so entry 2, whose next waypoint is missing, holds 0 as well as entry 3.
    // The two legs touching the gap add no length, which leaves the last entry at 20 instead of
    // 40.
    ASSERT_EQ(gap->distances, (std::vector<float>{0, 10, 0, 0, 20}));
    // The table is not in ascending order here, so a search that assumes sorted distances can go
    // wrong. For 15 the entries 0, 10, 0 and 0 all fall short and index 4 is the first to reach
    // it.
    const struct {
        float at;
        int index;
    } cases[] = {{0, 0}, {5, 1}, {10, 1}, {15, 4}, {20, 4}};
    for (const auto& c : cases) EXPECT_EQ(gap->GetWaypointIndex(c.at), c.index) << "at " << c.at;
}

TEST_F(WaypointRouteTest, CatmullRomPassesThroughItsInnerPoints) {
    Vector3 p0{0, 0, 0}, p1{1, 0, 0}, p2{2, 1, 0}, p3{3, 1, 1};
    // The parameter runs from p1 at 0 to p2 at 1; p0 and p3 only shape the bend between them.
    EXPECT_EQ(WaypointRoute::CatmullRom(p0, p1, p2, p3, 0), p1);
    EXPECT_EQ(WaypointRoute::CatmullRom(p0, p1, p2, p3, 1), p2);
}

TEST_F(WaypointRouteTest, TrackerNeverLosesProgressAndClosesByHalves) {
    Route({{0, 0, 0}, {0, 0, 50}, {0, 0, 100}, {0, 0, 150}}, RouteType::OpenRoute);
    GameObject* car = GameObject::Create("Car");
    WaypointTracker t;
    t.Initialize(car->transform(), 0);
    ASSERT_TRUE(t.Inited);
    ASSERT_TRUE(t.Target);
    EXPECT_EQ(t.Target->parent(), car->transform());
    EXPECT_FLOAT_EQ(t.PathLength, 150);
    t.SetEnabled(true, 0);
    t.Update(0.02f);
    EXPECT_FLOAT_EQ(t.ProgressDistance, 0);
    car->transform()->setPosition({0, 0, 20});
    t.Update(0.02f);
    // One update closes half of the gap: from 0 towards 20 gives 10.
    EXPECT_NEAR(t.ProgressDistance, 10, 1e-3) << "a jump of 20 m ahead gains 10 m";
    car->transform()->setPosition({0, 0, -40});
    for (int i = 0; i < 10; ++i) t.Update(0.02f);
    EXPECT_NEAR(t.ProgressDistance, 10, 1e-3) << "driving backwards never loses progress";
    // The target is a child of the car, which now stands at z = -40, yet its world position stays
    // on the route: progress 10 plus 10 ahead gives 20.
    EXPECT_EQ(t.Target->position(), Vector3(0, 0, 20)) << "look-ahead target 10 m past the progress";
    t.SetEnabled(false, 2);
    // Node 2 again means the distance of waypoint 1, here 50.
    EXPECT_FLOAT_EQ(t.ProgressDistance, 50) << "disabling resets the progress to the node's distance";
}

// No route is created, so Initialize finds none. The calls after it must then do nothing: progress
// stays 0 even though node 3 is passed, and there is no current waypoint.
TEST_F(WaypointRouteTest, TrackerWithoutRouteStaysUninitialised) {
    GameObject* car = GameObject::Create("Car");
    WaypointTracker t;
    t.Initialize(car->transform(), 0);
    EXPECT_FALSE(t.Inited);
    t.SetEnabled(true, 3);
    t.Update(0.02f);
    EXPECT_EQ(t.ProgressDistance, 0);
    EXPECT_EQ(t.GetCurrentWaypoint(), nullptr);
}
