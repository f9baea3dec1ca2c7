// A race prepared with the advertising manager up: the start lights wait for a due interstitial
// to close (a moment longer on the first network) and come at once when none is due.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "services/GameAds.h"
#include "tests/race/LevelFixture.h"

namespace {

// Runs one table of cases, each on a freshly reset set of platform services. AdsWith scripts both
// simulated networks and loads an ad, then the test prepares a race and times the start lights
// against the ad screen's close.
class RaceInterstitialTest : public LevelFixture {
protected:
    void SetUp() override {
        PlatformServices::ResetForTests();
        LevelFixture::SetUp();
    }
    void TearDown() override {
        // The reverse of SetUp: the level goes first, the platform services are reset after it.
        LevelFixture::TearDown();
        PlatformServices::ResetForTests();
    }
    // An initialised manager whose race interstitial list names `network`, the networks
    // started and an interstitial loaded as the garage's request leaves it.
    GameAds* AdsWith(const std::string& network, int count) {
        // Both networks get the same short script, so the table's rows differ only by network name
        // and count. With no load delay, the ad requested below can be ready within the five
        // frames run after the request.
        for (AdScript* s : {&PlatformServices::simulatedAds().settings().interstitial,
                            &PlatformServices::simulatedVideoAds().settings().video}) {
            s->loadDelay = 0;
            s->videoSeconds = 0.4;
            s->closeDelay = 0.1;
        }
        PlatformServices::simulatedVideoAds().settings().startDelay = 0;
        PlatformServices::videoAds().Initialize("1000000", false);
        Frames(2);
        GameAds* ads = GameObject::Create(GameAds::mName)->AddComponent<GameAds>();
        ads->interstitial = {network};
        // The field holds 8 bits, so count must stay within 0 to 255.
        ads->adAfterGame = static_cast<uint8_t>(count);
        ads->isInitialized = true;
        GameAds::RequestInterstitial(false);
        Frames(5);
        return ads;
    }
};

TEST_F(RaceInterstitialTest, TheStartLightsWaitForADueInterstitial) {
    struct Row {
        const char* network;
        int count;
        bool shown;
        double lightsAfter;  // seconds from the ad's close to the start lights
    };
    // One prepared race brings AdCounter to 1. A count of 0 makes an ad due at that race, while a
    // count of 2 leaves it without one, so its lightsAfter is not used.
    const std::vector<Row> rows = {
        {"videoads", 0, true, 0},
        {"admob", 0, true, GameAds::kInterstitialFinishDelay},
        {"admob", 2, false, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.network) + " " + std::to_string(row.count));
        // Undoes the set-up made by the test framework or the previous row, so counters and loaded
        // ads don't carry over. The framework's own TearDown then matches the last SetUp.
        TearDown();
        SetUp();
        GameAds* ads = AdsWith(row.network, row.count);
        ASSERT_EQ(ads->InterstitialReady(), row.count == 0) << "loaded when due";
        TrackRace(ModeClass::Training);
        GameObject* lights = GameObject::Create("Counter");
        // Starts inactive, so finding it active later shows that preparing the race switched it
        // on.
        lights->SetActive(false);
        level->counterWindow = lights;
        GameObject* spawns = GameObject::Create("Spawns");
        GameObject::Create("Spawn", spawns->transform())->setTag("Respawn");
        level->PrepareGameForMode();
        EXPECT_EQ(ads->AdCounter, 1);
        if (!row.shown) {
            EXPECT_TRUE(lights->activeSelf()) << "no ad due: the lights come at once";
            continue;
        }
        EXPECT_FALSE(lights->activeSelf()) << "the race waits for the ad";
        // The std::string makes this compare text; two const char pointers would compare
        // addresses.
        SimulatedAdScreen& screen = std::string(row.network) == "admob" ? PlatformServices::simulatedAds().screen()
                                                                          : PlatformServices::simulatedVideoAds().screen();
        ASSERT_TRUE(screen.isOpen());
        // The frame limit turns an ad that never closes into a failed assertion instead of an
        // endless loop.
        for (int i = 0; i < 100 && screen.isOpen(); ++i) Frames(1);
        ASSERT_FALSE(screen.isOpen());
        // Read after the frame in which the close was noticed, so it can trail the real close
        // slightly; the 0.05 s tolerance below allows for that.
        const double closedAt = Time::realtimeSinceStartup();
        for (int i = 0; i < 200 && !lights->activeSelf(); ++i) Frames(1);
        EXPECT_TRUE(lights->activeSelf());
        EXPECT_NEAR(Time::realtimeSinceStartup() - closedAt, row.lightsAfter, 0.05);
        // Showing the ad restarts the count, which stood at 1 after the race was prepared.
        EXPECT_EQ(ads->AdCounter, 0);
    }
}

}  // namespace
