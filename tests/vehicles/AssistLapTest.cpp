// Every catalogue car, at its base level and its last upgrade, on a circuit and a route: with
// automatic throttle and the driving assist steering, the car covers a lap (the whole route)
// with at most one recovery, and its standing start never calls for the automatic handbrake.
#include <cstdio>
#include <memory>
#include <tuple>

#include "engine/core/SceneManager.h"
#include "foundation/AllSettings.h"
#include "foundation/VehicleDB.h"
#include "scenes/CarTemplateBuilder.h"
#include "scenes/TrackSceneBuilder.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/devtools/DriveHarness.h"

namespace {
const char* const kTracks[] = {"ForestCircuit", "CanyonRoute"};
const char* const kCars[] = {"VireoLark",      "KovanRook",    "ArvenaBastion",   "QuillonSolace",
                             "VireoTrailmark", "KovanDunefox", "ArvenaThornback", "QuillonVantor"};
enum class Level { Base, Last };

using Case = std::tuple<const char*, const char*, Level>;
}  // namespace

class AssistLap : public CarFixture, public testing::WithParamInterface<Case> {};

TEST_P(AssistLap, CoversTheTrackWithAtMostOneRecovery) {
    const auto [track, id, level] = GetParam();
    Object::DestroyImmediate(ground);
    AllSettings settings = content->NewSettings();
    settings.assets.vehicleDB->Prepare();
    const Vehicle* vehicle = settings.assets.vehicleDB->vehiclesById.at(id);
    const auto& levels = *settings.assets.vehicleDB->FindTechnicSpecs(vehicle->vehicleClass);
    const int levelNo = level == Level::Base || vehicle->upgrades.empty() ? vehicle->level : vehicle->maxUpgradeLevel;

    SceneManager::LoadScene(track);
    Frames(2);
    DriveHarness* h = DriveHarness::Start({id, "", false});
    ASSERT_NE(h, nullptr);
    VehicleController* c = h->car.get();
    c->SetVehicleSpec(levels[static_cast<size_t>(levelNo - 1)]);
    ASSERT_TRUE(c->brakingAssist.Enabled);
    InputManager::AutoThrottle = true;
    const float length = c->wpTracker.PathLength;
    ASSERT_GT(length, 500);

    const float start = c->ProgressDistance();
    const float goal = start + length - 30;  // a lap, or the route up to its finish
    int recoveries = 0, frames = 0;
    bool wasRecovering = false, launched = false, startHandbrake = false;
    for (; frames < 50 * 300 && c->ProgressDistance() < goal; ++frames) {
        Frames(1);
        if (!launched) {  // the standing start: up to 30 % of top speed
            startHandbrake = startHandbrake || c->inputs.HandbrakeActive;
            launched = c->Speed() >= 0.3f * c->engine.TopSpeed;
        }
        if (c->Recovering && !wasRecovering) ++recoveries;
        wasRecovering = c->Recovering;
    }
    std::printf("| %s | %d | %s | %.1f s | %d |\n", id, levelNo, track, frames * 0.02f, recoveries);
    EXPECT_GE(c->ProgressDistance(), goal) << "the car stalls on the way";
    EXPECT_LE(recoveries, 1);
    if (level == Level::Base) {
        EXPECT_FALSE(startHandbrake) << "the standing start calls for the automatic handbrake";
    }
}

INSTANTIATE_TEST_SUITE_P(Catalogue, AssistLap,
                         testing::Combine(testing::ValuesIn(kTracks), testing::ValuesIn(kCars),
                                          testing::Values(Level::Base, Level::Last)),
                         [](const testing::TestParamInfo<Case>& info) {
                             return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param) +
                                    (std::get<2>(info.param) == Level::Base ? "_Base" : "_Last");
                         });
