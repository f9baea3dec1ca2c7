// A whole training race, as `rally --headless --play training:TRACK --input-script THROTTLE
// --race-report FILE` runs it: the game's own start-up (opening scene, menu), the track loaded
// by the game manager, start lights, the race driven with the throttle held (the assist steers),
// game over and the five seconds after it. Also the race preparation alone, the rendered race, and
// a career race against the three AI opponents.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchCareerEvent.h"
#include "RenderedRace.h"
#include "app/RallyApp.h"
#include "engine/boot/EngineSubsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "foundation/CareerDB.h"
#include "foundation/CareerEvent.h"
#include "foundation/LevelValues.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/Season.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "scenes/GameContent.h"
#include "vehicles/render/PlanarRealtimeReflection.h"
#include "vehicles/wheels/TireMarksRenderer.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// 1/60 s a frame (the headless clock follows the frame rate).
constexpr double kFrameSeconds = 1.0 / 60.0;

// The input script and the report, in a directory removed at exit.
struct Files {
    fs::path dir = fs::temp_directory_path() / ("rally_bench_race_" + std::to_string(::getpid()));
    Files() {
        fs::create_directories(dir);
        std::ofstream(dir / "throttle.script") << "0 key_down Up\n";
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};
const Files& TheFiles() {
    static const Files files;
    return files;
}

double Seconds(Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); }

struct RaceRun {
    bool ok = false;
    double wall = 0;     // seconds of the whole run
    int frames = 0;      // frames the run took
    double toTrack = 0;  // seconds from the start to the track scene's first frame
};

// One whole race of the game, start-up included.
RaceRun RunRace(const std::string& track) {
    Engine::Get().ResetForTests();
    Input::Reset();
    const fs::path report = TheFiles().dir / "report.json";
    fs::remove(report);
    RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--play", "training:" + track,
                                          "--input-script", (TheFiles().dir / "throttle.script").string(),
                                          "--race-report", report.string(), "--frames", "36000"});
    RaceRun r;
    int frames = 0;
    const auto t0 = Clock::now();
    const int count = Engine::Get().AddHook(EnginePhase::EndOfFrame, [&] {
        ++frames;
        if (r.toTrack == 0 && LevelManager::Instance) r.toTrack = Seconds(t0, Clock::now());
    });
    const int code = RallyApp(o).Run();
    r.wall = Seconds(t0, Clock::now());
    Engine::Get().RemoveHook(count);
    r.frames = frames;
    r.ok = code == 0 && fs::exists(report);
    return r;
}

// Each iteration is a whole race. x_realtime: game seconds per wall second of the whole run.
void TrainingRace(benchmark::State& state, const std::string& track) {
    // The first run of the process also reads the content files; the figure is of the runs after it.
    if (!RunRace(track).ok) {
        state.SkipWithError("the race did not reach game over with a report");
        return;
    }
    double simulated = 0, wall = 0, toTrack = 0;
    for (auto _ : state) {
        const RaceRun r = RunRace(track);
        if (!r.ok) {
            state.SkipWithError("the race did not reach game over with a report");
            break;
        }
        state.SetIterationTime(r.wall);
        wall += r.wall;
        simulated += r.frames * kFrameSeconds;
        toTrack += r.toTrack;
        state.counters["frames"] = r.frames;
    }
    if (wall > 0) state.counters["x_realtime"] = simulated / wall;
    if (state.iterations() > 0) state.counters["to_track_ms"] = toTrack * 1000.0 / static_cast<double>(state.iterations());
    Engine::Get().ResetForTests();
}

// The game manager as the opening scene makes it, with a training race on the track chosen.
GameManager* ManagerWithTraining(const std::string& track) {
    GameContent& content = GameContent::Install(GameContent::DefaultDir());
    GameContent::ResetState();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->allSettings = content.NewSettings();
    Engine::Get().Step();
    if (!gm->Ready()) return nullptr;
    for (const ModeCore* core : gm->modeDB()->modes)
        if (core->modeType == ModeClass::Training) gm->CreateMode(core);
    Track* t = gm->FindTrackByName(track);
    if (!t || !gm->isTrainingMode()) return nullptr;
    gm->CreateNewRegularGame(*t);
    return gm;
}

// Preparing a race: the track scene built (the level manager wakes last and prepares: the
// player's car, the camera) and its first frame. prepare_ms is the median.
void RacePreparation(benchmark::State& state, const std::string& track) {
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(kFrameSeconds));
        EngineSubsystems::Start({.physics = true, .input = true});
        GameManager* gm = ManagerWithTraining(track);
        if (!gm) {
            state.SkipWithError("no training race on the track");
            break;
        }
        state.ResumeTiming();
        const auto t0 = Clock::now();
        SceneManager::LoadScene(track);
        Engine::Get().Step();
        ms.push_back(Seconds(t0, Clock::now()) * 1000.0);
        if (!LevelManager::Instance || !LevelManager::Instance->Car()) {
            state.SkipWithError("the race was not prepared (no player car)");
            break;
        }
    }
    std::sort(ms.begin(), ms.end());
    if (!ms.empty()) state.counters["prepare_ms"] = ms[ms.size() / 2];
    Engine::Get().ResetForTests();
}

// The rendered race offscreen on GL at 1280x720: 1,800 frames from the track's first frame
// (start lights, then the race and its panels), each finished before the next, no frame cap.
void RenderedRace(benchmark::State& state, const std::string& track) {
    constexpr int kFrames = 1800;
    for (auto _ : state) {
        const double fps = RenderedRaceFps(
            {"--play", "training:" + track, "--input-script", (TheFiles().dir / "throttle.script").string()}, kFrames);
        if (fps <= 0) {
            state.SkipWithError("the rendered race did not run 1800 frames");
            break;
        }
        state.SetIterationTime(kFrames / fps);
        state.counters["fps"] = fps;
        state.counters["width"] = RenderSystem::width();
    }
    Engine::Get().ResetForTests();
}
// The rendered race with every effect: dust, exhaust, sparks, tyre marks, blob shadows, the
// half-width world target and the harbour's wet stretch mirroring the scene. Three rounds, each
// a run with the mirror and one with it switched off (interleaved, so drifts of the machine hit
// both alike); fps is the median of the three mirror runs, fps_no_mirror that of the others.
struct EffectsRun {
    bool ok = false;
    double fps = 0;
    int mirrorFrames = 0;   // frames in which the surface was mirrored
    long particles = 0;     // particles drawn over the run
    int tireSegments = 0;   // tyre-mark quads laid
};

EffectsRun RunEffectsRace(const std::string& track, bool mirror) {
    EffectsRun r;
    r.fps = RenderedRaceFps({"--play", "training:" + track, "--input-script",
                             (TheFiles().dir / "throttle.script").string()},
                            1800, [&](int frame) {
                                if (frame == 0 && !mirror)
                                    for (auto* p : GameObject::FindObjectsOfType<PlanarRealtimeReflection>())
                                        p->setEnabled(false);
                                // The world, the final quad and the UI: a fourth camera is the mirror's.
                                if (RenderSystem::stats().camerasRendered > 3) ++r.mirrorFrames;
                                r.particles += RenderSystem::stats().particlesDrawn;
                                if (TireMarksRenderer::Instance) r.tireSegments = TireMarksRenderer::Instance->segmentCount();
                            });
    r.ok = r.fps > 0;
    return r;
}

void RenderedRaceWithEffects(benchmark::State& state, const std::string& track) {
    for (auto _ : state) {
        std::vector<EffectsRun> with, without;
        for (int round = 0; round < 3; ++round) {
            with.push_back(RunEffectsRace(track, true));
            without.push_back(RunEffectsRace(track, false));
            if (!with.back().ok || !without.back().ok) {
                state.SkipWithError("the rendered race did not run 1800 frames");
                return;
            }
        }
        auto median = [](std::vector<EffectsRun> runs) {
            std::sort(runs.begin(), runs.end(), [](const EffectsRun& a, const EffectsRun& b) { return a.fps < b.fps; });
            return runs[1];
        };
        const EffectsRun m = median(with);
        state.SetIterationTime(1800.0 / m.fps);
        state.counters["fps"] = m.fps;
        state.counters["fps_min"] = std::min({with[0].fps, with[1].fps, with[2].fps});
        state.counters["fps_no_mirror"] = median(without).fps;
        state.counters["mirror_frames"] = m.mirrorFrames;
        state.counters["particles_per_frame"] = static_cast<double>(m.particles) / 1800.0;
        state.counters["tire_segments"] = m.tireSegments;
        state.counters["width"] = RenderSystem::width();
    }
    Engine::Get().ResetForTests();
}
static void BM_RenderedRaceWithEffects_HarbourSprint(benchmark::State& s) { RenderedRaceWithEffects(s, "HarbourSprint"); }
BENCHMARK(BM_RenderedRaceWithEffects_HarbourSprint)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

// A career race on the track against the three AI opponents, start-up included: the engine and
// its subsystems, the content, the game manager, a one-event season on the track, the scene,
// start lights, the race with the throttle held (the assist steers), game over and the five
// seconds after it. Null renderer, 1/60 s frames. x_realtime: game seconds per wall second.
struct CareerRun {
    bool ok = false;
    double wall = 0;
    int frames = 0;
    int opponents = 0;
};

CareerRun RunCareerRace(const std::string& track) {
    CareerRun r;
    const auto t0 = Clock::now();
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(kFrameSeconds));
    EngineSubsystems::Start({.physics = true, .input = true});
    GameManager* gm = CreateBenchManager();
    if (!CreateBenchCareerEvent(*gm, track)) return r;
    SceneManager::LoadScene(track);
    int frames = 0, after = -1;
    for (; frames < 36000 && after != 0; ++frames) {
        Input::SetKey("Up", true);
        Engine::Get().Step();
        const LevelManager* lm = LevelManager::Instance;
        if (lm && after < 0 && lm->levelState == LevelState::GameOver) {
            after = 300;  // the five seconds after game over
            r.opponents = static_cast<int>(lm->ais.size());
        }
        if (after > 0) --after;
    }
    r.wall = Seconds(t0, Clock::now());
    r.frames = frames;
    r.ok = after == 0 && r.opponents == 3;
    Engine::Get().ResetForTests();
    return r;
}

void CareerRace(benchmark::State& state, const std::string& track) {
    // The first run of the process also reads the content files; the figure is of the runs after it.
    if (!RunCareerRace(track).ok) {
        state.SkipWithError("the career race did not reach game over with three opponents");
        return;
    }
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const CareerRun r = RunCareerRace(track);
        if (!r.ok) {
            state.SkipWithError("the career race did not reach game over with three opponents");
            break;
        }
        state.SetIterationTime(r.wall);
        wall += r.wall;
        simulated += r.frames * kFrameSeconds;
        state.counters["frames"] = r.frames;
    }
    if (wall > 0) state.counters["x_realtime"] = simulated / wall;
}
}  // namespace

#define RALLY_RACE_BENCH(Track)                                                                              \
    static void BM_TrainingRace_##Track(benchmark::State& s) { TrainingRace(s, #Track); }                     \
    BENCHMARK(BM_TrainingRace_##Track)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);        \
    static void BM_RacePreparation_##Track(benchmark::State& s) { RacePreparation(s, #Track); }               \
    BENCHMARK(BM_RacePreparation_##Track)->Unit(benchmark::kMillisecond);                                     \
    static void BM_RenderedRace_##Track(benchmark::State& s) { RenderedRace(s, #Track); }                     \
    BENCHMARK(BM_RenderedRace_##Track)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);       \
    static void BM_CareerRace_##Track(benchmark::State& s) { CareerRace(s, #Track); }                         \
    BENCHMARK(BM_CareerRace_##Track)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond)
RALLY_RACE_BENCH(ForestCircuit);
RALLY_RACE_BENCH(CanyonRoute);
RALLY_RACE_BENCH(GlacierPass);
RALLY_RACE_BENCH(HarbourSprint);
