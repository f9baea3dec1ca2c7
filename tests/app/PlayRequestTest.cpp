// The --play request against a manager started with the shipped content (its licences replaced
// by one made here): which choices it refuses and how it sets up each mode.
#include <gtest/gtest.h>

#include "app/PlayRequest.h"
#include "foundation/CareerDB.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/LicenseObj.h"
#include "foundation/Season.h"
#include "race/GameManager.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {

// Every test gets its own engine, data folder and manager, so one test may empty the licence list
// or start races without touching the next. The licence built in SetUp is the only one the manager
// then holds, which is why the refusal texts below can name its three courses exactly.
class PlayRequestTest : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        // The manager needs a frame to run before it is asked whether it is ready. A fatal failure
        // in SetUp makes GoogleTest skip the test body, so the tests can use gm without checking
        // it.
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        // One GroupB licence "B" of three courses.
        auto obj = std::make_unique<LicenseObj>();
        obj->license.id = "LicB";
        obj->license.licenseName = "B";
        obj->license.sceneName = "NoLicenceScene";
        obj->license.vehicleClass = VehicleClass::GroupB;
        // Course numbers start at 1 but the vector starts at 0: course 2 is courses[1], as the
        // licence test below expects.
        for (int i = 1; i <= 3; ++i) obj->license.courses.emplace_back().index = i;
        // The shipped licences go first, or their courses would join the "valid:" lists. Init
        // comes after the list has its final content; the refusal test calls it again when it
        // empties the list.
        gm->licenseDB()->licenseObjs.clear();
        gm->licenseDB()->licenseObjs.push_back(std::move(obj));
        gm->licenseDB()->Init();
    }
    void TearDown() override {
        // The content is reset before the engine is taken down, the reverse of the order in SetUp.
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    // Parsing takes no manager, so a target the content does not hold still parses here and is
    // refused only by Check. An empty vehicle means that the request names no car.
    static PlayRequest Request(const std::string& play, const std::string& vehicle = "") {
        return PlayRequest::Parse(play, vehicle);
    }
};

}  // namespace

TEST_F(PlayRequestTest, RefusesWhatTheCatalogueDoesNotHoldWithTheValidChoices) {
    const std::string courses = "valid: licence:GroupB/1, licence:GroupB/2, licence:GroupB/3";
    // An empty refusal marks a request that must be accepted. Names are matched by case, so
    // "masters" fails where "Masters" passes, and a course number must be written plainly: "+2" is
    // refused although course 2 exists.
    const struct { const char* play; const char* vehicle; std::string refusal; } cases[] = {
        {"training:ForestCircuit", "", ""},
        {"arena:FrozenLake", "KovanRook", ""},
        {"career:Masters/Masters6", "", ""},
        {"career:Masters/Masters6", "QuillonVantor", ""},
        {"licence:GroupB/3", "", ""},
        {"training:QuarryRing", "", "--play: training has no track 'QuarryRing'; valid: training:ForestCircuit, "},
        {"arena:QuarryRing", "Ghost", "--vehicle: no vehicle 'Ghost'; valid: VireoLark, KovanRook, "},
        {"career:Masters", "", "--play: career season Masters has no event ''; valid: career:Masters/Masters1, "},
        {"career:masters/Masters1", "", "--play: career has no season 'masters'; valid seasons: Clubman, Heritage, "},
        {"career:Masters/Masters1", "VireoLark", "--vehicle: season Masters races Rally4WD cars; valid: ArvenaThornback, QuillonVantor"},
        {"licence:Rally2WD/1", "", "--play: no licence for class 'Rally2WD'; " + courses},
        {"licence:GroupB", "", "--play: licence B has no course ''; " + courses},
        {"licence:GroupB/0", "", "--play: licence B has no course '0'; " + courses},
        {"licence:GroupB/4", "", "--play: licence B has no course '4'; " + courses},
        {"licence:GroupB/+2", "", "--play: licence B has no course '+2'; " + courses},
        {"licence:GroupB/1", "ArvenaBastion", "--vehicle: a licence course drives the course's own car"},
    };
    for (const auto& c : cases) {
        const std::string got = Request(c.play, c.vehicle).Check(*gm);
        if (c.refusal.empty()) {
            EXPECT_EQ(got, "") << c.play;
        } else {
            // rfind from position 0 can match only at the start, so this is a prefix test. The
            // expected texts stop after the first few choices, and the rest of the list may change
            // with the shipped content.
            EXPECT_EQ(got.rfind(c.refusal, 0), 0u) << c.play << "\n got: " << got;
        }
    }
    // This must stay after the loop, whose licence cases need the courses. With nothing to offer,
    // the message has no "valid:" list and is compared whole.
    gm->licenseDB()->licenseObjs.clear();
    gm->licenseDB()->Init();
    EXPECT_EQ(Request("licence:GroupB/1").Check(*gm), "--play: the content has no licence course");
}

// A career request races the event's own values as the event tile sets them up; the car is the
// player's own when the season's garage lists it, else the garage's first.
TEST_F(PlayRequestTest, CareerRaceRacesTheEventsOwnValuesWithAGarageCar) {
    // An empty runCar means that no car is forced on the race. With KovanRook current, Clubman
    // leaves it empty, Heritage falls back to ArvenaBastion, and naming QuillonSolace overrides
    // that fallback.
    const struct { const char* play; const char* vehicle; const char* current; const char* runCar; } cases[] = {
        {"career:Clubman/Clubman3", "", "KovanRook", ""},
        {"career:Heritage/Heritage2", "", "KovanRook", "ArvenaBastion"},
        {"career:Heritage/Heritage2", "QuillonSolace", "KovanRook", "QuillonSolace"},
    };
    for (const auto& c : cases) {
        // The current car has to be set before Start, which chooses by it. The rows share one
        // manager, so each later race starts over the one before and must replace its
        // runVehicleId.
        gm->vehicleInventory.currentVehicleId = c.current;
        const PlayRequest r = Request(c.play, c.vehicle);
        ASSERT_EQ(r.Check(*gm), "") << c.play;
        r.Start(*gm);
        ASSERT_TRUE(gm->isCareerMode()) << c.play;
        CareerEvent* event = r.FindEvent(*gm);
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(gm->currentSeasonId(), event->seasonId);
        EXPECT_EQ(gm->currentEventId(), event->id);
        EXPECT_EQ(gm->levelValues(), event->levelValues.get()) << "the event's own record, not a copy";
        EXPECT_EQ(gm->levelCountDownTimer(), 0);
        EXPECT_EQ(gm->runVehicleId, c.runCar) << c.play << " " << c.vehicle;
        // The selected season is a static member, not part of this manager; a race started by
        // request must leave it null.
        EXPECT_EQ(GameManager::selectedMenuSeason, nullptr);
    }
}

TEST_F(PlayRequestTest, LicenceAndArenaRequestsBuildTheirModes) {
    PlayRequest licence = Request("licence:GroupB/2");
    ASSERT_EQ(licence.Check(*gm), "");
    // A car is put here beforehand so that the empty value checked below proves that Start cleared
    // it.
    gm->runVehicleId = "KovanRook";
    licence.Start(*gm);
    ASSERT_TRUE(gm->isLicenseMode());
    License* b = gm->licenseDB()->FindLicense(VehicleClass::GroupB);
    EXPECT_EQ(gm->currentLicense(), b);
    // The course is compared by address: the manager must point into the licence database's own
    // record.
    EXPECT_EQ(gm->currentLicenseCourse(), &b->courses[1]);
    EXPECT_EQ(gm->levelTrackName(), "NoLicenceScene");
    EXPECT_TRUE(gm->runVehicleId.empty()) << "the course's own car drives";

    // The manager is still in licence mode with no run car, so this start must replace both the
    // mode and the car.
    PlayRequest arena = Request("arena:FrozenLake", "KovanRook");
    ASSERT_EQ(arena.Check(*gm), "");
    arena.Start(*gm);
    ASSERT_TRUE(gm->isArenaMode());
    EXPECT_EQ(gm->levelTrackName(), "FrozenLake");
    EXPECT_EQ(gm->levelCountDownTimer(), 100) << "the arena mode's start time on the track";
    EXPECT_EQ(gm->runVehicleId, "KovanRook");
}
