// The race HUD: its update and layout per frame without drawing (the level's whole UI built as
// the race scene builds it, the labels changing every frame as in a race), and a rendered
// career race at 1280x720 with the full HUD against three opponents.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "RenderedRace.h"
#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/DrawList.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WidgetSystem.h"
#include "foundation/Custom.h"
#include "race/DriftPanelUI.h"
#include "race/HUDText.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "scenes/GameContent.h"
#include "scenes/LevelUIBuilder.h"

namespace {
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Engine frames of the race UI alone (the whole level UI: HUD, controls, signs, closed
// windows; an upper bound of the HUD's share): the level manager stays asleep (its object inactive),
// the HUD reads its race record; each frame the time runs, the drift chain grows and the rank
// changes now and then, so the labels are laid out again as in a race.
void BM_HudUpdateAndLayout(benchmark::State& state) {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 60));
    ScreenRoot::SetScreenSize(1280, 720);
    GameContent::Install(GameContent::DefaultDir());
    GameObject* go = GameObject::Create("LevelManager");
    go->SetActive(false);
    auto* lm = go->AddComponent<LevelManager>();
    LevelManager::Instance = lm;
    lm->Data = std::make_unique<GameData>();
    lm->levelState = LevelState::Started;
    LevelUIBuilder::Build(*lm, 4);
    lm->IngamePanelActive(true);
    lm->SetPlayingStateUI(true);
    lm->ShowHideControls(true);
    // A draw handler that keeps nothing: the panels build and batch their geometry every frame
    // as for the screen, and no renderer draws it.
    WidgetSystem::SetDrawHandler([](const DrawList&) {});
    for (int i = 0; i < 120; ++i) Engine::Get().Step();  // past the HUD's set-up
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        lm->Data->lapTimer += 1.0f / 60;
        lm->Data->countDownTimer = 90 - lm->Data->lapTimer;
        lm->Data->rank = 1 + (frame / 50) % 4;
        if (lm->driftUI) lm->driftUI->SetDriftPoint(static_cast<float>(frame * 7));
        Engine::Get().Step();
    }
    // The HUD must be up and drawing: its time label follows the record, quads were batched.
    const bool live = lm->Huds && lm->Huds->gameObject()->activeInHierarchy() &&
                      lm->Huds->totalTime->text() == Custom::Time2String(lm->Data->lapTimer);
    if (!live) state.SkipWithError("the HUD is not running");
    state.counters["quads"] = WidgetSystem::drawList().quadCount();
    state.counters["us_per_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    WidgetSystem::SetDrawHandler(nullptr);
    LevelManager::Instance = nullptr;
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_HudUpdateAndLayout)->Unit(benchmark::kMicrosecond);

struct Files {
    fs::path dir = fs::temp_directory_path() / ("rally_bench_hud_" + std::to_string(::getpid()));
    Files() {
        fs::create_directories(dir);
        std::ofstream(dir / "throttle.script") << "0 key_down Up\n";
    }
    ~Files() {
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
};

// One rendered career race offscreen on GL: 1,800 frames from the track's first frame, each
// finished before the next, no frame cap; frames per second.
double RenderedCareerRun(const Files& files, const std::string& play) {
    return RenderedRaceFps({"--data-dir", (files.dir / "data").string(), "--play", play, "--input-script",
                            (files.dir / "throttle.script").string()},
                           1800);
}

// Three runs; fps is their median, fps_min the slowest.
void BM_RenderedCareerRaceWithHud(benchmark::State& state) {
    const Files files;
    std::vector<double> fps;
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const double f = RenderedCareerRun(files, "career:Clubman/Clubman1");
            if (f <= 0) {
                state.SkipWithError("the rendered career race did not run 1800 frames");
                return;
            }
            fps.push_back(f);
        }
        state.SetIterationTime(1800 * 3 / (fps[0] + fps[1] + fps[2]));
    }
    std::sort(fps.begin(), fps.end());
    state.counters["fps"] = fps[1];
    state.counters["fps_min"] = fps[0];
    state.counters["width"] = RenderSystem::width();
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_RenderedCareerRaceWithHud)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
}  // namespace
