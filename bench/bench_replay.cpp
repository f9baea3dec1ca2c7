// Recording and playback in a real career race: the catalogue track with the player's car and
// the three opponents as the game spawns them, every recorder taking a sample (the cost of one
// car's sample), and the four replayers of the replay that the results window starts (the cost
// of one physics step of a four-car replay).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "BenchCareerEvent.h"
#include "engine/boot/EngineSubsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "foundation/CareerDB.h"
#include "foundation/CareerEvent.h"
#include "foundation/LevelValues.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/Season.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "scenes/GameContent.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
constexpr const char* kTrack = "HarbourSprint";  // an open route
constexpr int kMaxFrames = 36000;

// A career race on the track, loaded and started, opponents recorded; null when it fails.
LevelManager* StartCareerRace() {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 60.0));
    EngineSubsystems::Start({.physics = true, .input = true});
    GameManager* gm = CreateBenchManager();
    if (!CreateBenchCareerEvent(*gm, kTrack)) return nullptr;
    gm->options.assist = true;
    SceneManager::LoadScene(kTrack);
    Engine::Get().Step();
    LevelManager* lm = LevelManager::Instance;
    if (!lm || lm->ais.size() != 3) return nullptr;
    lm->recordAIForReplay = true;
    for (int i = 0; i < kMaxFrames && lm->levelState != LevelState::Started; ++i) Engine::Get().Step();
    Input::SetKey("Up", true);
    return lm->levelState == LevelState::Started ? lm : nullptr;
}

std::vector<ObjectRecorder*> Recorders(LevelManager* lm) {
    std::vector<ObjectRecorder*> out = {lm->Player->recorder.get()};
    for (auto& ai : lm->ais) out.push_back(ai->recorder.get());
    return out;
}

// One sample of one car: the recorder's physics step when its interval is up.
void BM_RecordSamplePerCar(benchmark::State& state) {
    LevelManager* lm = StartCareerRace();
    if (!lm) {
        state.SkipWithError("the career race did not start");
        return;
    }
    for (int i = 0; i < 120; ++i) Engine::Get().Step();  // two seconds into the race, cars moving
    std::vector<ObjectRecorder*> recorders = Recorders(lm);
    for (ObjectRecorder* r : recorders)
        if (!r || !r->canRecording) {
            state.SkipWithError("a car is not recording");
            return;
        }
    int64_t samples = 0;
    for (auto _ : state) {
        for (ObjectRecorder* r : recorders) {
            r->recordingTimer = r->recordingInterval;
            r->_FixedUpdate();
        }
        samples += static_cast<int64_t>(recorders.size());
        // A race of a few minutes holds a few thousand samples per car.
        if (recorders[0]->snapshots.size() >= 4096)
            for (ObjectRecorder* r : recorders) r->StartNewRecording(r->recordingInterval);
    }
    state.SetItemsProcessed(samples);
    state.counters["per_car_sample"] =
        benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                           benchmark::Counter::kIs1000);
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_RecordSamplePerCar)->Unit(benchmark::kMicrosecond);

// One physics step of the four cars' replay: the player's car and the three opponents.
void BM_ReplayStepFourCars(benchmark::State& state) {
    LevelManager* lm = StartCareerRace();
    if (!lm) {
        state.SkipWithError("the career race did not start");
        return;
    }
    auto driving = [&] {
        for (auto& ai : lm->ais)
            if (ai->go->activeSelf()) return true;
        return false;
    };
    for (int i = 0; i < kMaxFrames && (lm->levelState != LevelState::GameOver || driving()); ++i) Engine::Get().Step();
    Input::SetKey("Up", false);
    lm->WatchReplayButton();
    for (int i = 0; i < 600 && !(lm->Player->demo && lm->levelState == LevelState::Started); ++i) Engine::Get().Step();
    std::vector<ObjectReplayer*> replayers = {lm->Player->replayer.get()};
    for (auto& ai : lm->ais)
        if (ai->demo) replayers.push_back(ai->replayer.get());
    if (lm->levelState != LevelState::Started || replayers.size() != 4) {
        state.SkipWithError("the replay of four cars did not start");
        return;
    }
    int64_t steps = 0;
    for (auto _ : state) {
        for (ObjectReplayer* r : replayers) r->_FixedUpdate();
        ++steps;
        // Before the player's run ends (which would close the replay) it starts again.
        if (static_cast<size_t>(replayers[0]->replayInd) + 2 >= replayers[0]->snapshots()->size())
            for (ObjectReplayer* r : replayers) {
                r->Abort();
                r->StartPlayback();
            }
    }
    for (ObjectReplayer* r : replayers)
        if (r->state != ReplayState::Playbacking) state.SkipWithError("a car stopped playing back");
    state.counters["per_step"] = benchmark::Counter(static_cast<double>(steps),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                       benchmark::Counter::kIs1000);
    state.counters["samples_per_car"] = static_cast<double>(replayers[0]->snapshots()->size());
    Engine::Get().ResetForTests();
}
BENCHMARK(BM_ReplayStepFourCars)->Unit(benchmark::kMicrosecond);
}  // namespace
