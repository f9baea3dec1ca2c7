#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Layers.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"
#include "vehicles/car/CarAntiRollBar.h"
#include "vehicles/car/CarSetup.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/controls/InputManager.h"
#include "vehicles/devtools/FallbackCarBody.h"
#include "vehicles/route/WaypointRoute.h"
#include "vehicles/wheels/TireMarksRenderer.h"

/// Steps a car as the racer slot does: controller, then the anti-roll bar, each physics step;
/// the controller's frame step each frame; before the car's wheels.
class TestSlot : public Behaviour {
public:
    Ref<VehicleController> car;
    Ref<CarAntiRollBar> bar;
    std::function<void()> onFixed;
    int executionOrder() const override { return VehicleController::kSlotExecutionOrder; }

protected:
    void FixedUpdate() override {
        if (!car) return;
        car->_FixedUpdate();
        if (bar) bar->_FixedUpdate();
        if (onFixed) onFixed();
    }
    void Update() override {
        if (car) car->_Update();
    }
};

/// A fresh engine with Bullet, the installed content (layer names, track scenes, car templates),
/// the game's statics reset and a flat road: a 4 km square of asphalt
/// (friction 1) on "Road" at y = 0.
class CarFixture : public EngineFixture {
protected:
    TestSlot* slot = nullptr;
    VehicleController* car = nullptr;
    GameObject* ground = nullptr;
    GameContent* content = nullptr;
    TireMarksRenderer* marks = nullptr;  // the level's mark renderer the wheels lay into

    void SetUp() override {
        EngineFixture::SetUp();
        EngineSubsystems::Start({.physics = true, .input = true});
        Physics::ResetLayerCollisionMatrix();
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        ground = GameObject::Create("Ground");
        ground->setLayer(Layers::roadLayer);
        ground->AddComponent<MeshCollider>(FlatMesh(2000))->setFriction(1.0f);  // asphalt
        slot = GameObject::Create("Slot")->AddComponent<TestSlot>();
        marks = GameObject::Create("TireMarks")->AddComponent<TireMarksRenderer>();
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    /// A square of two triangles at y = 0, half-size h metres (ray hits on triangles are exact).
    static MeshPtr FlatMesh(float h) {
        auto m = std::make_shared<Mesh>();
        m->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
        m->triangles = {0, 1, 2, 0, 2, 3};
        m->RecalculateNormals();
        m->RecalculateBounds();
        return m;
    }

    /// A technical level like the catalogue's first: 150 km/h, torque 150, flat torque curve.
    static VehicleLevelSpec Spec(float maxSpeed = 150, int torque = 150) {
        VehicleLevelSpec s;
        s.maxSpeed = maxSpeed;
        s.maxTorque = torque;
        s.driftLimit = 10;
        s.speedMultiplier = 1;
        s.motorCurve = std::make_shared<AnimationCurve>(
            std::vector<Keyframe>{Keyframe(0, 0.6f), Keyframe(0.3f, 0.95f), Keyframe(0.5f, 1.0f), Keyframe(0.72f, 0.85f)});
        return s;
    }

    /// Spawns the plain car body at a pose, sets it up and starts it racing.
    VehicleController* Spawn(Vector3 pos = {0, 0, 0}, Quaternion rot = Quaternion::identity(),
                             const VehicleLevelSpec& spec = Spec(), bool active = true) {
        GameObject* body = FallbackCarBody::Build();
        body->transform()->SetPositionAndRotation(pos, rot);
        car = CarSetup::Apply(body, spec);
        slot->car = car;
        slot->bar = body->GetComponent<CarAntiRollBar>();
        if (active) car->SetActive(true, 0);
        return car;
    }

    Rigidbody* Body() const { return car->Rigid.get(); }
    float Seconds(float s) { const int n = static_cast<int>(s * 50.0f + 0.5f); Frames(n); return n * 0.02f; }
    /// Runs frames until pred holds or seconds pass; returns the time taken or -1.
    float RunUntil(float seconds, const std::function<bool()>& pred) {
        for (int i = 0; i < static_cast<int>(seconds * 50); ++i) {
            Frames(1);
            if (pred()) return (i + 1) * 0.02f;
        }
        return -1;
    }

    /// A route tagged "WaypointCircuit" through the given points, each waypoint facing the next.
    KelLib::WaypointSystem::WaypointRoute* MakeRoute(const std::vector<Vector3>& pts, bool loop) {
        using namespace KelLib::WaypointSystem;
        GameObject* go = GameObject::Create("Route");
        go->setTag("WaypointCircuit");
        const size_t n = pts.size();
        for (size_t i = 0; i < n; ++i) {
            GameObject* wp = GameObject::Create("WP" + std::to_string(i), go->transform());
            wp->transform()->setPosition(pts[i]);
            const Vector3 next = (i + 1 < n) ? pts[i + 1] : (loop ? pts[0] : pts[i] + (pts[i] - pts[i - 1]));
            wp->transform()->setRotation(Quaternion::LookRotation(next - pts[i]));
        }
        auto* route = go->AddComponent<WaypointRoute>();
        route->routeType = loop ? RouteType::ClosedCircuit : RouteType::OpenRoute;
        route->CollectChildWaypoints();
        return route;
    }
    /// A straight route along +z from z0 to z1 with a waypoint every 20 m (open).
    KelLib::WaypointSystem::WaypointRoute* StraightRoute(float z0 = -100, float z1 = 2000) {
        std::vector<Vector3> pts;
        for (float z = z0; z <= z1; z += 20) pts.push_back({0, 0, z});
        return MakeRoute(pts, false);
    }
    /// A closed rectangle-ish circuit around the origin (counter-clockwise seen from above).
    KelLib::WaypointSystem::WaypointRoute* Circuit(float radius = 150, int count = 24) {
        std::vector<Vector3> pts;
        for (int i = 0; i < count; ++i) {
            const float a = 2 * Math::PI * i / count;
            pts.push_back({radius * Math::Cos(a) - radius, 0, radius * Math::Sin(a)});
        }
        return MakeRoute(pts, true);
    }
};
