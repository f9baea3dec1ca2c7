/*
 * Measures two engine costs: stepping a frame over many live objects, and building a large scene.
 * Each benchmark resets the shared engine with a headless clock first and resets it again at the
 * end, so neither runs over the other's objects. One small behaviour is the load in both.
 */
#include <benchmark/benchmark.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"

namespace {
class Spinner : public Behaviour {
public:
    float angle = 0;
    void Update() override { angle += 1.0f; }
};

Routine Forever(float* counter) {
    // Has no exit: each resume adds one and suspends again, so the routine stays live for the
    // whole benchmark.
    for (;;) {
        *counter += 1;
        co_await NextFrame{};
    }
}

// One frame with 1,000 active objects, each with an Update behaviour and a live routine.
void BM_FrameWith1000Objects(benchmark::State& state) {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 60));
    float counter = 0;
    for (int i = 0; i < 1000; ++i) {
        auto* s = GameObject::Create("obj")->AddComponent<Spinner>();
        s->StartCoroutine(Forever(&counter));
    }
    Engine::Get().Step();
    for (auto _ : state) Engine::Get().Step();
    benchmark::DoNotOptimize(counter);
    // Done while the counter is still in scope, since the routines hold a pointer to it.
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_FrameWith1000Objects)->Unit(benchmark::kMicrosecond);

// Building and waking a scene of 5,000 objects (a tree of 50 roots with 99 children each).
void BM_BuildAndWake5000(benchmark::State& state) {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 60));
    SceneManager::Register("Big", -1, [](Scene&) {
        for (int r = 0; r < 50; ++r) {
            GameObject* root = GameObject::Create("root");
            root->AddComponent<Spinner>();
            for (int c = 0; c < 99; ++c) GameObject::Create("child", root->transform())->AddComponent<Spinner>();
        }
    });
    for (auto _ : state) {
        Scene* s = SceneManager::LoadSceneImmediate("Big");
        benchmark::DoNotOptimize(s);
        // Unloading is kept out of the timing, but each load must start without the scene before
        // it.
        state.PauseTiming();
        SceneManager::UnloadAll();
        state.ResumeTiming();
    }
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_BuildAndWake5000)->Unit(benchmark::kMillisecond);
}  // namespace
