#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"
#include "tests/engine/render/TestTrackScene.h"

namespace {
// One 1280x720 frame of the synthetic 3 km track with four cars, offscreen on GL (or null).
void RunTrackFrames(benchmark::State& state, RenderBackendKind backend, bool batch) {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 60.0));
    SceneManager::ClearRegistry();
    RenderSettings::Reset();
    RenderConfig cfg;
    cfg.backend = backend;
    cfg.headless = true;
    cfg.width = 1280;
    cfg.height = 720;
    cfg.cullWithoutDrawing = true;  // on the null backend the figure is the culling work alone
    if (!RenderSystem::Init(cfg)) {
        state.SkipWithError("renderer failed to start");
        return;
    }
    TestTrackScene scene = TestTrackScene::Build(batch);
    Engine::Get().Step();  // uploads
    std::vector<double> ms;
    float along = 0.0f;
    for (auto _ : state) {
        // Drive the cars and the camera round the track so culling and uploads see motion.
        along += 0.0004f;
        for (size_t i = 0; i < scene.cars.size(); ++i) {
            float t = along + static_cast<float>(i) * 0.004f;
            Vector3 p = scene.PointOnRoute(t), q = scene.PointOnRoute(t + 0.001f);
            scene.cars[i]->transform()->SetPositionAndRotation(p, Quaternion::LookRotation(q - p));
        }
        scene.PlaceChaseCamera(0.0f);
        auto t0 = std::chrono::steady_clock::now();
        Engine::Get().Step();
        RenderSystem::Finish();
        auto t1 = std::chrono::steady_clock::now();
        ms.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["draws"] = RenderSystem::stats().drawCalls;
    state.counters["tris"] = RenderSystem::stats().triangles;
    RenderSystem::Shutdown();
    Engine::Get().ResetForTests();
}

void BM_TrackFrameGL(benchmark::State& state) { RunTrackFrames(state, RenderBackendKind::GL, true); }
void BM_TrackFrameGLUnbatched(benchmark::State& state) { RunTrackFrames(state, RenderBackendKind::GL, false); }
void BM_TrackFrameNull(benchmark::State& state) { RunTrackFrames(state, RenderBackendKind::Null, true); }
}  // namespace

// No fixed minimum time: --benchmark_min_time decides (a smoke run stays short).
BENCHMARK(BM_TrackFrameGL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFrameGLUnbatched)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrackFrameNull)->Unit(benchmark::kMicrosecond);
