#include <benchmark/benchmark.h>

#include "scenes/GameContent.h"

// The one start-up load: layer names, every catalogue read, checked and indexed, every track and
// car definition read and checked.
static void BM_LoadGameContent(benchmark::State& state) {
    for (auto _ : state) {
        auto content = GameContent::Load(RALLY_CONTENT_DIR);
        benchmark::DoNotOptimize(content);
    }
}
BENCHMARK(BM_LoadGameContent)->Unit(benchmark::kMillisecond);

// The manager's own settings record, built from the parsed catalogues.
static void BM_NewSettings(benchmark::State& state) {
    auto content = GameContent::Load(RALLY_CONTENT_DIR);
    for (auto _ : state) {
        AllSettings settings = content->NewSettings();
        benchmark::DoNotOptimize(settings);
    }
}
BENCHMARK(BM_NewSettings)->Unit(benchmark::kMillisecond);
