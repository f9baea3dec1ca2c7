// The signed sync request of a full profile, built as the upload builds it: every car of the
// catalogue owned with its paint styles and upgrades, every career event, every licence with
// its courses and cups, event ranks, and statistics of every track and mode. Building the form
// (the JSON text), signing it and URL-encoding the web form. Target: at most 1 ms.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpForm.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "foundation/CareerDB.h"
#include "foundation/GameData.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/Season.h"
#include "foundation/Track.h"
#include "foundation/TrackDB.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"

namespace {
namespace fs = std::filesystem;

// A started manager with the shipped content and a complete profile in a directory of its own.
class FullProfile {
public:
    FullProfile() {
        std::string pattern = (fs::temp_directory_path() / "rally-bench-server-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        Device::SetDataPath(dir_);
        SaveStore::SetMainDataDirectory(dir_);
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        GameContent* content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        gm->allSettings.gameSettings.serverSignature = "bench-signing-key-28-chars!!";
        Engine::Get().Step();
        Fill();
    }
    ~FullProfile() {
        Engine::Get().ResetForTests();
        GameContent::ResetState();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    GameManager* gm = nullptr;

private:
    void Fill() {
        gm->profile->client_id = 123456789;
        gm->profile->gs_id = "g1234567890123456789";
        gm->profile->gs_username = "a-rather-long-user-name";
        gm->finance = UserFinance(987654321, 12345);
        for (const Vehicle* car : gm->vehicleDB()->vehicleList) {
            if (!car) continue;
            std::vector<std::string> styles;
            for (const VehicleStyle& s : car->stickers) styles.push_back(s.id);
            gm->vehicleInventory.vehicles.emplace_back(car->vehicleId, static_cast<int>(car->upgrades.size()) - 1, 5,
                                                       styles);
            gm->vehicleInventory.currentVehicleId = car->vehicleId;
        }
        for (const Season* s : gm->careerDB()->Seasons) {
            if (!s) continue;
            for (const CareerEvent& e : s->careerEvents) {
                gm->CompleteEvent(s->id, e.id);
                gm->AddEventRank(e.id, 1);
            }
        }
        for (const License* l : gm->licenseDB()->licenses)
            for (const LicenseCourse& c : l->courses)
                gm->LicenseCoursePassed(l->vehicleClass, c.index, 12.345f, CupType::Gold, true);
        for (const Track* t : gm->trackDB()->tracks) {
            GameData race;
            race.gameTime = 123.456f;
            race.totalDrift = 98765.4f;
            for (const char* mode : {"Career", "Arena", "Training", "Drift"}) gm->statics.UpdateStats(mode, t->sceneName, race);
        }
    }
    fs::path dir_;
};

void BM_BuildAndSignSyncRequest(benchmark::State& state) {
    FullProfile p;
    const std::vector<SyncDataType> all{SyncDataType::All};
    size_t bytes = 0;
    for (auto _ : state) {
        ServerForm form = p.gm->BuildSyncForm(ServerSyncType::Write, all);
        const HttpForm web = form.ToWebForm(p.gm->serverSignature());
        const std::string body = web.Encode();
        bytes = body.size();
        benchmark::DoNotOptimize(body.data());
    }
    state.counters["body_bytes"] = static_cast<double>(bytes);
    state.counters["cars"] = static_cast<double>(p.gm->vehicleInventory.vehicles.size());
    state.counters["tracks"] = static_cast<double>(p.gm->statics.trackStats.size());
}
BENCHMARK(BM_BuildAndSignSyncRequest)->Unit(benchmark::kMicrosecond)->UseRealTime();

}  // namespace
