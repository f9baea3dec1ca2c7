#include <benchmark/benchmark.h>

#include "foundation/ContentLoader.h"

// Start-up content: every catalogue read and checked, the layer table, then the databases indexed.
static void BM_LoadAllContent(benchmark::State& state) {
    for (auto _ : state) {
        AllSettings settings = ContentLoader::LoadAll(RALLY_CONTENT_DIR);
        LayerNames layers = ContentLoader::LoadLayerNames(RALLY_CONTENT_DIR);
        std::vector<std::string> leaderboards;
        settings.assets.Init(leaderboards);
        benchmark::DoNotOptimize(settings);
        benchmark::DoNotOptimize(layers);
    }
}
BENCHMARK(BM_LoadAllContent)->Unit(benchmark::kMillisecond);
