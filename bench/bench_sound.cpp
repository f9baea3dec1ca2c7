// The player's engine-sound mixer in a four-car race: a career race against the three AI
// opponents (null renderer, 1/60 s frames, the throttle held, the assist steering, the sound on
// the silent device that mixes on the frame clock). A second set of the car's sound objects rides
// on the player's car, fed each frame what the car's own mixer was fed, and its frame work is
// timed: the mixer's layers, its shift and skid companions, the after-frame limiter step and the
// class's turbo. core_pct is that work's share of one core at 60 frames a second.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "BenchCareerEvent.h"
#include "engine/audio/AudioSystem.h"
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
#include "scenes/CarSoundBuilder.h"
#include "scenes/GameContent.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/sound/Purrmix_mobile.h"
#include "vehicles/sound/TurboCharger_mobile.h"

namespace {
using Clock = std::chrono::steady_clock;
constexpr double kFrameSeconds = 1.0 / 60.0;

struct MixerRun {
    bool ok = false;
    std::vector<double> frameMicros;  // the timed mixer work of each race frame
    double liveSources = 0;           // mean engine and companion sources held per frame
};

// The career race as bench_race runs it, with the player's sound effects switched on.
MixerRun RunRace(const std::string& track, VehicleClass vehicleClass) {
    MixerRun r;
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(kFrameSeconds));
    SubsystemConfig cfg{.audio = true, .physics = true, .input = true};
    cfg.audioSettings.silent = true;
    EngineSubsystems::Start(cfg);
    GameManager* gm = CreateBenchManager();
    GameContent& content = *GameContent::Current();
    if (!CreateBenchCareerEvent(*gm, track)) return r;
    gm->options.soundFx = true;
    SceneManager::LoadScene(track);

    const EngineSoundDefinition::Engine* engine = content.engineSounds->Find(vehicleClass);
    Purrmix_mobile* carMixer = nullptr;
    Ref<Purrmix_mobile> timed;
    Ref<TurboCharger_mobile> timedTurbo;
    int after = -1, opponents = 0;
    long long sources = 0;
    for (int frames = 0; frames < 36000 && after != 0; ++frames) {
        Input::SetKey("Up", true);
        Engine::Get().Step();
        LevelManager* lm = LevelManager::Instance;
        VehicleController* car = lm ? lm->Car() : nullptr;
        if (!car) continue;
        if (!timed) {
            carMixer = car->GetComponentInChildren<Purrmix_mobile>();
            if (!carMixer || !engine) return r;
            CarSoundBuilder::Attach(*car->gameObject(), *content.engineSounds, *engine, 1.2f);
            for (Purrmix_mobile* m : car->GetComponentsInChildren<Purrmix_mobile>())
                if (m != carMixer) timed = m;
            timedTurbo = timed->GetComponentInChildren<TurboCharger_mobile>();
            timed->maxRPMLimit = carMixer->maxRPMLimit;
            timed->SetVolume(gm->options.volume);
            timed->ResetDoppler(0);
            timed->Ready = true;
        }
        if (!carMixer->CanPlay()) continue;
        Purrmix_mobile& m = *timed.get();
        m.engineCurrentRPM = carMixer->engineCurrentRPM;
        m.gasPedalPressing = carMixer->gasPedalPressing;
        m.gasPedalValue = carMixer->gasPedalValue;
        m.isReversing = carMixer->isReversing;
        m.isShifting = carMixer->isShifting;
        m.SetSkidAmount(carMixer->SkidAmount());
        const auto t0 = Clock::now();
        m.FrameStep();
        if (TurboCharger_mobile* turbo = timedTurbo.get()) turbo->FrameStep();
        m.AfterFrameStep();
        const auto t1 = Clock::now();
        r.frameMicros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
        sources += static_cast<long long>(m.gameObject()->GetComponentsInChildren<AudioSource>().size());
        if (after < 0 && lm->levelState == LevelState::GameOver) {
            after = 300;
            opponents = static_cast<int>(lm->ais.size());
        }
        if (after > 0) --after;
    }
    if (!r.frameMicros.empty()) r.liveSources = static_cast<double>(sources) / static_cast<double>(r.frameMicros.size());
    r.ok = after == 0 && opponents == 3 && !r.frameMicros.empty();
    Engine::Get().ResetForTests();
    return r;
}

void MixerInRace(benchmark::State& state, const std::string& track, VehicleClass vehicleClass) {
    std::vector<double> all;
    double sources = 0;
    for (auto _ : state) {
        MixerRun r = RunRace(track, vehicleClass);
        if (!r.ok) {
            state.SkipWithError("the career race did not reach game over with three opponents and the sound on");
            return;
        }
        double total = 0;
        for (double us : r.frameMicros) total += us;
        state.SetIterationTime(total * 1e-6);
        all.insert(all.end(), r.frameMicros.begin(), r.frameMicros.end());
        sources = r.liveSources;
    }
    if (all.empty()) return;
    double total = 0;
    for (double us : all) total += us;
    const double mean = total / static_cast<double>(all.size());
    std::sort(all.begin(), all.end());
    state.counters["frames"] = static_cast<double>(all.size());
    state.counters["us_per_frame"] = mean;
    state.counters["p99_us"] = all[all.size() * 99 / 100];
    state.counters["core_pct"] = 100.0 * mean * 1e-6 / kFrameSeconds;
    state.counters["sources"] = sources;
}
}  // namespace

static void BM_PlayerMixer_FourCarRace_Rally2WD(benchmark::State& s) { MixerInRace(s, "ForestCircuit", VehicleClass::Rally2WD); }
BENCHMARK(BM_PlayerMixer_FourCarRace_Rally2WD)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
// The same race with a turbo engine's sound objects timed (the whistle loops and the blow-offs).
static void BM_PlayerMixer_FourCarRace_GroupB(benchmark::State& s) { MixerInRace(s, "ForestCircuit", VehicleClass::GroupB); }
BENCHMARK(BM_PlayerMixer_FourCarRace_GroupB)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
