// The player's one-car run on every catalogue track, as `rally --headless --renderer null
// --scene TRACK --drive --input-script THROTTLE --frames N` runs it: the game's own start-up,
// content reading, scene build and frame loop, throttle held from the start.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"

namespace {
// 1/60 s a frame (the headless clock follows the frame rate).
constexpr double kFrameSeconds = 1.0 / 60.0;

// The input script, written once and removed at exit.
struct ThrottleFile {
    std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("rally_bench_throttle_" + std::to_string(::getpid()) + ".script");
    ThrottleFile() { std::ofstream(path) << "0 key_down Up\n"; }
    ~ThrottleFile() {
        std::error_code ec;
        std::filesystem::remove(path, ec);
    }
};
const std::filesystem::path& ThrottleScript() {
    static const ThrottleFile file;
    return file.path;
}

// One whole run of the game; wall seconds, or a negative value when the game failed.
double RunOnce(const std::string& track, int frames) {
    Engine::Get().ResetForTests();
    Input::Reset();
    RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--scene", track, "--drive", "--input-script",
                                          ThrottleScript().string(), "--frames", std::to_string(frames)});
    const auto t0 = std::chrono::steady_clock::now();
    const int code = RallyApp(o).Run();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return code == 0 ? wall : -1.0;
}

// Each iteration is a whole run of `frames` frames. x_realtime: simulated seconds per wall second
// of the whole run (start-up included, as the player sees it); startup_ms: a one-frame run.
void OneCar(benchmark::State& state, const std::string& track) {
    const int frames = static_cast<int>(state.range(0));
    const double startup = RunOnce(track, 1);
    if (startup < 0) {
        state.SkipWithError("the game did not run");
        return;
    }
    double simulated = 0, wall = 0;
    for (auto _ : state) {
        const double w = RunOnce(track, frames);
        if (w < 0) {
            state.SkipWithError("the game did not run");
            break;
        }
        state.SetIterationTime(w);
        wall += w;
        simulated += frames * kFrameSeconds;
    }
    if (wall > 0) state.counters["x_realtime"] = simulated / wall;
    state.counters["startup_ms"] = startup * 1000.0;
    Engine::Get().ResetForTests();
}
}  // namespace

// 1,200 frames (20 s of game time) per iteration keeps a smoke run cheap; pass
// --benchmark_filter and a longer run through the game itself for the 12,000-frame figure.
#define RALLY_TRACK_BENCH(Track)                                                               \
    static void BM_OneCar_##Track(benchmark::State& state) { OneCar(state, #Track); }          \
    BENCHMARK(BM_OneCar_##Track)->Arg(1200)->UseManualTime()->Unit(benchmark::kMillisecond)
RALLY_TRACK_BENCH(ForestCircuit);
RALLY_TRACK_BENCH(QuarryRing);
RALLY_TRACK_BENCH(FrozenLake);
RALLY_TRACK_BENCH(CanyonRoute);
RALLY_TRACK_BENCH(GlacierPass);
RALLY_TRACK_BENCH(HarbourSprint);
