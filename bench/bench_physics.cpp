/*
 * Times the physics side of the largest track: building its scene, casting rays at its road, and
 * stepping it with cars on it. Each benchmark starts from the same set-up, loads the scene by name
 * and resets the engine when done. The ray test runs twice over the same rays, with only the
 * accelerator switch different, so its two times can be compared directly.
 */
#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <random>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "scenes/CarTemplateBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/TrackCurve.h"
#include "scenes/TrackDefinition.h"
#include "scenes/TrackLayout.h"
#include "scenes/TrackSceneBuilder.h"

namespace {
// The catalogue track with the most generated objects.
const char* kLargest = "CanyonRoute";

void Setup() {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
    // The registry is emptied before the content is installed: the benchmarks load the track by
    // name afterwards, so it has to be registered after this point.
    SceneManager::ClearRegistry();
    EngineSubsystems::Start({.physics = true});
    LayerMask::ResetNames();
    GameContent::Install(RALLY_CONTENT_DIR);
}

void BM_BuildLargestTrack(benchmark::State& state) {
    Setup();
    for (auto _ : state) {
        Scene* s = SceneManager::LoadSceneImmediate(kLargest);
        benchmark::DoNotOptimize(s);
        // Only the load is measured; the unload between iterations is not.
        state.PauseTiming();
        SceneManager::UnloadAll();
        state.ResumeTiming();
    }
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_BuildLargestTrack)->Unit(benchmark::kMillisecond);

// 10,000 wheel-style rays (3 m down from 1 m above random points of the road and its shoulders),
// through the static-geometry accelerator or (argument 0) Bullet's own world ray test.
void TenThousandRaycasts(benchmark::State& state, bool accelerated) {
    Setup();
    PhysicsWorld::Get().setRayAccelerated(accelerated);
    SceneManager::LoadSceneImmediate(kLargest);
    auto def = TrackDefinition::Load(std::string(RALLY_CONTENT_DIR) + "/tracks/" + kLargest + ".json");
    TrackCurve curve(def.centerLine, def.closed, 3.0f);
    // A fixed seed gives both ray benchmarks the same origins in the same order.
    std::mt19937 rng(7);
    // The sideways range goes 3 m past each road edge: a 10 m wide road gives offsets from -8 to
    // 8.
    std::uniform_real_distribution<float> along(0, curve.length()), across(-def.roadWidth * 0.5f - 3, def.roadWidth * 0.5f + 3);
    std::vector<Vector3> origins;
    for (int i = 0; i < 10000; ++i) {
        auto s = curve.At(along(rng));
        origins.push_back(s.position + s.right * across(rng) + Vector3{0, 1.0f, 0});
    }
    const uint32_t mask = LayerMask::GetMask({"Road", "Default", "Offroad"});
    int hits = 0;
    for (auto _ : state) {
        // Cleared on each pass, so the counter reports the hits of one pass over the 10,000 rays
        // and not a sum that grows with the iterations.
        hits = 0;
        RaycastHit hit;
        for (const Vector3& o : origins) hits += Physics::Raycast(o, Vector3::down(), hit, 3.0f, mask);
        benchmark::DoNotOptimize(hits);
    }
    state.counters["hits"] = hits;
    // The switch is put back on, so that the benchmark that casts without the accelerator does not
    // leave it off for later ones.
    PhysicsWorld::Get().setRayAccelerated(true);
    Engine::Get().ResetForTests();
}
void BM_TenThousandRaycasts(benchmark::State& state) { TenThousandRaycasts(state, true); }
BENCHMARK(BM_TenThousandRaycasts)->Unit(benchmark::kMillisecond);
void BM_TenThousandRaycastsBulletWorld(benchmark::State& state) { TenThousandRaycasts(state, false); }
BENCHMARK(BM_TenThousandRaycastsBulletWorld)->Unit(benchmark::kMillisecond);

// One fixed step of the largest track with four car bodies on the grid.
void BM_StepWithFourCars(benchmark::State& state) {
    Setup();
    SceneManager::LoadSceneImmediate(kLargest);
    auto* layout = GameObject::FindObjectOfType<TrackLayout>();
    // Needs a layout in the scene with at least four spawn points; each car takes the position and
    // rotation of its own.
    for (int i = 0; i < 4; ++i) {
        Transform* sp = layout->spawnpoints[static_cast<size_t>(i)].get();
        Prefab::Instantiate(Prefab::Find("Car_VireoLark"), sp->position(), sp->rotation());
    }
    // 100 steps of 0.02 s are 2 s of simulated time, spent before the timing starts.
    for (int i = 0; i < 100; ++i) Physics::Simulate(0.02f);  // settle on the road
    for (auto _ : state) Physics::Simulate(0.02f);
    state.counters["bodies"] = Physics::bodyCount();
    state.counters["colliders"] = Physics::colliderCount();
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_StepWithFourCars)->Unit(benchmark::kMicrosecond);
}  // namespace
