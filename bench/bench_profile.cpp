// The start-up load of a full player profile from real save files: every key present, every
// catalogue car owned at its last upgrade, 200 completed career events, licences, and statistics
// for every track and every mode. Target: at most 5 ms per load.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "foundation/CareerDB.h"
#include "foundation/GameData.h"
#include "foundation/LicenseDB.h"
#include "foundation/ModeClass.h"
#include "foundation/Track.h"
#include "foundation/TrackDB.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "profile/UserBase.h"
#include "scenes/GameContent.h"

namespace {
namespace fs = std::filesystem;

// Builds the full profile in a temporary directory, saves it, and removes the directory at the
// end. The constructor works in a fixed order: data paths, engine, content, extra seasons and
// licences, database set-up, a first load, then the filling and saving. The benchmark then repeats
// that same load call, now with the saved files in place.
class FullProfile {
public:
    FullProfile() {
        // mkdtemp writes the unique name over the X characters, so it needs a string it can
        // change; the result is then the directory path.
        std::string pattern = (fs::temp_directory_path() / "rally-bench-load-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        dir_ = pattern;
        Device::SetDataPath(dir_);
        SaveStore::SetMainDataDirectory(dir_);
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        const GameContent& content = GameContent::Install(RALLY_CONTENT_DIR);
        ub = GameObject::Create("Profile")->AddComponent<UserBase>();
        ub->allSettings = content.NewSettings();
        AssetsDB& assets = ub->allSettings.assets;
        // 20 seasons of 10 events; one 5-course licence per vehicle class.
        for (int s = 0; s < 20; ++s) {
            auto obj = std::make_unique<CareerSeasonObj>();
            obj->season = std::make_unique<Season>();
            obj->season->id = "season" + std::to_string(s);
            for (int e = 0; e < 10; ++e) {
                CareerEvent ev;
                // The season id is part of the event id, as in "season3_event7", so ids do not
                // repeat between the added seasons.
                ev.id = obj->season->id + "_event" + std::to_string(e);
                obj->season->careerEvents.push_back(ev);
            }
            assets.careerDB->allSeasons.careerSeasons.push_back(std::move(obj));
        }
        for (VehicleClass cls : {VehicleClass::Rally2WD, VehicleClass::Rally4WD, VehicleClass::GroupB,
                                 VehicleClass::Crossover}) {
            auto obj = std::make_unique<LicenseObj>();
            obj->license.vehicleClass = cls;
            for (int i = 1; i <= 5; ++i) obj->license.courses.push_back(LicenseCourse{.index = i});
            assets.licenseDB->licenseObjs.push_back(std::move(obj));
        }
        // Called after the seasons and licences are added, because the loops below reach them
        // through the databases' own lists and maps.
        assets.Init(ub->leaderboardsId);
        ub->OnUserBaseAwake();

        for (Vehicle* car : ub->vehicleDB()->vehicleList) {
            ub->AddVehicleToInventory(car);
            // The last upgrade's index is the count less one: 4 upgrades give 3. The cast comes
            // before the subtraction, so a car without upgrades gives -1 and not a huge unsigned
            // value. The new car is expected at the back of the inventory.
            ub->vehicleInventory.vehicles.back().lastUpgradeInd = static_cast<int>(car->upgrades.size()) - 1;
        }
        for (const Season* s : ub->careerDB()->Seasons)
            for (const CareerEvent& e : s->careerEvents) {
                // Each event is both completed and given a rank, so the 200 added events fill two
                // sets of records.
                ub->CompleteEvent(s->id, e.id);
                ub->AddEventRank(e.id, 1);
            }
        for (const auto& [cls, license] : ub->licenseDB()->licensesByClass)
            for (const LicenseCourse& c : license->courses)
                ub->LicenseCoursePassed(cls, c.index, 30.0f, CupType::Gold, true);
        GameData race;
        race.gameTime = 95.0f;
        race.totalDrift = 1200.0f;
        for (const Track* t : ub->trackDB()->tracks)
            for (int m = 1; m <= static_cast<int>(ModeClass::Asphalt); ++m)
                ub->statics.UpdateStats(std::string(ModeClassName(static_cast<ModeClass>(m))), t->sceneName, race);
        for (int i = 0; i < 40; ++i) ub->userAchievements.push_back("achievement" + std::to_string(i));
        ub->usedFreeProducts = {0, 1, 2, 3, 4, 5, 6};
        ub->ClaimDailyReward();
        // The saves run in order and stop at the first that fails; the exception then keeps a
        // partly saved profile from being timed.
        bool ok = ub->SaveLocalVehicleInventory() && ub->SaveLocalStatics() && ub->SaveLocalAchievements() &&
                  ub->SaveLocalFrees();
        if (!ok) throw std::runtime_error("the profile was not saved");
    }
    ~FullProfile() {
        // The engine is reset while the directory still exists, and the data path is cleared
        // before the files are removed.
        Engine::Get().ResetForTests();
        Device::SetDataPath({});
        // The error code form reports a failed removal without throwing, which matters in a
        // destructor.
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    UserBase* ub = nullptr;

private:
    fs::path dir_;
};

void BM_StartUpLoadOfAFullProfile(benchmark::State& state) {
    FullProfile p;
    // The same object is loaded again on each iteration, so a load has to replace what is in
    // memory and not add to it.
    for (auto _ : state) p.ub->OnUserBaseAwake();
    // Checked after the timing: the vehicle key must have loaded, the inventory must match the
    // catalogue in size, and the events must come back as 20 groups, as many as the seasons added.
    // Cars added twice by repeated loads would fail the size check.
    if (p.ub->keyState(UserBase::kVehiclesKey) != UserBase::KeyState::Loaded ||
        p.ub->vehicleInventory.vehicles.size() != p.ub->vehicleDB()->vehicleList.size() ||
        p.ub->userEvents.size() != 20)
        state.SkipWithError("the profile did not load whole");
    state.counters["cars"] = static_cast<double>(p.ub->vehicleInventory.vehicles.size());
    state.counters["tracks"] = static_cast<double>(p.ub->statics.trackStats.size());
    state.counters["modes"] = static_cast<double>(p.ub->statics.modeStats.size());
}
// Wall time is used, so that time spent waiting for the files counts as well as processor time.
BENCHMARK(BM_StartUpLoadOfAFullProfile)->Unit(benchmark::kMillisecond)->UseRealTime();
}  // namespace
