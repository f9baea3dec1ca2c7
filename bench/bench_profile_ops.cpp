// The garage's purchases as the game manager runs them on a real data directory: a car bought
// (finance and inventory in one transaction, flushed to disk), an upgrade, and a plain money
// change (one key). Target: at most 3 ms per purchase.
#include <benchmark/benchmark.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"

namespace {
namespace fs = std::filesystem;

// A started manager with the shipped content and a profile in a directory of its own.
class Garage {
public:
    Garage() {
        std::string pattern = (fs::temp_directory_path() / "rally-bench-profile-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        Device::SetDataPath(dir_);
        SaveStore::SetMainDataDirectory(dir_);
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        GameContent* content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        Engine::Get().Step();
        car = gm->vehicleDB()->vehiclesById.at("KovanRook");
    }
    ~Garage() {
        Engine::Get().ResetForTests();
        GameContent::ResetState();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    GameManager* gm = nullptr;
    Vehicle* car = nullptr;

private:
    fs::path dir_;
};

void BM_UnlockVehicle(benchmark::State& state) {
    Garage g;
    for (auto _ : state) {
        state.PauseTiming();
        g.gm->vehicleInventory.vehicles.clear();
        g.gm->finance.money = g.car->price;
        state.ResumeTiming();
        if (!g.gm->UnlockVehicle(g.car)) state.SkipWithError("the purchase was refused");
    }
}
BENCHMARK(BM_UnlockVehicle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpgradeVehicle(benchmark::State& state) {
    Garage g;
    g.gm->AddVehicleToInventory(g.car);
    for (auto _ : state) {
        state.PauseTiming();
        g.gm->finance.money = 5000;
        state.ResumeTiming();
        if (!g.gm->UpgradeVehicle(g.car->vehicleId, 0, 2500, PriceType::Money))
            state.SkipWithError("the upgrade was refused");
    }
}
BENCHMARK(BM_UpgradeVehicle)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UpdateMoney(benchmark::State& state) {
    Garage g;
    for (auto _ : state) g.gm->UpdateMoney(10, PriceType::Money, Operation::Add);
}
BENCHMARK(BM_UpdateMoney)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
