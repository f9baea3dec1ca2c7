// The player's car: one physics step of its own code, and headless runs of several cars.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "foundation/Layers.h"
#include "scenes/GameContent.h"
#include "vehicles/car/CarAntiRollBar.h"
#include "vehicles/car/CarSetup.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/controls/InputManager.h"
#include "vehicles/devtools/FallbackCarBody.h"
#include "vehicles/wheels/Wheel.h"

namespace {
// Steps the cars as the racer slots do.
class Slots : public Behaviour {
public:
    std::vector<VehicleController*> cars;

protected:
    void FixedUpdate() override {
        for (VehicleController* c : cars) {
            c->_FixedUpdate();
            c->GetComponent<CarAntiRollBar>()->_FixedUpdate();
        }
    }
    void Update() override {
        for (VehicleController* c : cars) c->_Update();
    }
};

VehicleLevelSpec Spec() {
    VehicleLevelSpec s;
    s.maxSpeed = 150;
    s.maxTorque = 150;
    s.driftLimit = 10;
    s.speedMultiplier = 1;
    s.motorCurve = std::make_shared<AnimationCurve>(std::vector<Keyframe>{Keyframe(0, 0.6f), Keyframe(0.5f, 1), Keyframe(0.72f, 0.85f)});
    return s;
}

Slots* World(int cars) {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
    SceneManager::ClearRegistry();
    EngineSubsystems::Start({.physics = true, .input = true});
    GameContent::Install(RALLY_CONTENT_DIR);
    GameContent::ResetState();
    InputManager::AutoThrottle = true;
    GameObject* ground = GameObject::Create("Ground");
    ground->setLayer(Layers::roadLayer);
    auto mesh = std::make_shared<Mesh>();
    const float h = 3000;
    mesh->vertices = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
    mesh->triangles = {0, 1, 2, 0, 2, 3};
    ground->AddComponent<MeshCollider>(mesh);
    auto* slots = GameObject::Create("Slots")->AddComponent<Slots>();
    for (int i = 0; i < cars; ++i) {
        GameObject* body = FallbackCarBody::Build("Car" + std::to_string(i));
        body->transform()->setPosition({i * 6.0f, 0, 0});
        VehicleController* c = CarSetup::Apply(body, Spec());
        c->SetActive(true, 0);
        slots->cars.push_back(c);
    }
    Engine::Get().Step();
    return slots;
}
}  // namespace

// One physics step of one car's own code: controller and modules, four wheels, anti-roll bar.
static void BM_CarFixedStep(benchmark::State& state) {
    Slots* slots = World(1);
    for (int i = 0; i < 100; ++i) Engine::Get().Step();  // rolling at speed
    VehicleController* car = slots->cars[0];
    auto* bar = car->GetComponent<CarAntiRollBar>();
    std::vector<Wheel*> wheels;
    for (auto& w : car->engine.wheels) wheels.push_back(w.get());
    int n = 0;
    for (auto _ : state) {
        car->_FixedUpdate();
        for (Wheel* w : wheels) w->Step();
        bar->_FixedUpdate();
        if (++n % 50 == 0) {
            state.PauseTiming();
            Engine::Get().Step();  // let Bullet use up the forces now and then
            state.ResumeTiming();
        }
    }
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_CarFixedStep);

// A unit figure, not the player's run (see bench_drive): four bare cars at full throttle on one
// flat quad, stepped straight through the engine, 60 s of game time per iteration; reports how
// many times faster than real time it runs.
static void BM_UnitFourCarsFlatQuad(benchmark::State& state) {
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        state.PauseTiming();
        World(4);
        state.ResumeTiming();
        const auto t0 = std::chrono::steady_clock::now();
        for (int i = 0; i < 3000; ++i) Engine::Get().Step();
        wall += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        simulated += 3000 * 0.02;
    }
    state.counters["x_realtime"] = simulated / wall;
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_UnitFourCarsFlatQuad)->Unit(benchmark::kMillisecond)->Iterations(3);
