// Interstitials after a real start-up: the race interstitial's walk and its frequency as the
// garage, the race preparation and the start of racing ask for it, how its end reaches the race,
// and the licence-course interstitial.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "tests/services/GameAdsFixture.h"

namespace {

using Names = std::vector<std::string>;
using ojson = nlohmann::ordered_json;

// Drives the ad manager through request, load, show and close, and judges it by the calls recorded
// on the two simulated networks. Start must come after any scripting of the server's reply, since
// the configuration is fetched during start-up. After that the static request and show functions
// act on the one manager, whose counter and recorded ready network carry over from one race to the
// next. Tests that loop over cases call SetUp and TearDown for each, so that no count leaks
// between them. Frames advance the clock by 0.02 s, so 50 frames are one second.
class GameAdsInterstitialTest : public GameAdsFixture {
protected:
    // Starts up with `config`; interstitials load in 0.2 s and play for 0.3 s, the video
    // network's placements are ready as soon as it has started.
    GameAds* Start(const ojson& config) {
        server.SetAdConfig(config);
        first().settings().startDelay = 0;
        first().settings().interstitial.loadDelay = 0.2;
        // The loop goes over pointers so that the assignments reach the networks' own scripts and
        // not copies.
        for (AdScript* s : {&first().settings().interstitial, &video().settings().video}) {
            s->videoSeconds = 0.3;
            s->skippableAfter = 0.1;
            s->closeDelay = 0.05;
        }
        video().settings().startDelay = 0;
        video().settings().video.loadDelay = 0;
        GameAds* ads = MakeAds();
        StartUp(*ads);
        EXPECT_TRUE(ads->isInitialized);
        // Two extra frames let the video network, which has no delays here, become ready before a
        // test makes its first request.
        Frames(2);
        return ads;
    }
    static int Shows(const std::string& network) {
        // Any name other than the first network's is counted on the video network.
        return network == GameAds::FIRST_NETWORK ? first().calls().Count("Interstitial.Show")
                                                 : video().calls().Count("Show");
    }
    // One race started from the garage: the garage's unforced request, a second of loading, the
    // race preparation's show (waiting for its callback), then the forced request at the start
    // of racing and a second of race. Returns whether an interstitial was shown.
    static bool RaceFromTheGarage(const std::string& network) {
        GameAds::RequestInterstitial(false);
        Frames(50);
        // Taken just before the show, so the result reflects this race alone and not those run
        // earlier on the same manager.
        const int before = Shows(network);
        bool finished = false;
        GameAds::ShowInterstitial(false, [&] { finished = true; });
        EXPECT_TRUE(RunUntil([&] { return finished; })) << "the race would wait for ever";
        // Runs after the callback, when the shown interstitial has been used up, and may already
        // preload the one for the next race.
        GameAds::RequestInterstitial(true);
        Frames(50);
        return Shows(network) > before;
    }
};

TEST_F(GameAdsInterstitialTest, RacesFromTheGarageShowOneAtTheServersFrequency) {
    struct Row {
        const char* network;
        int count;
        std::vector<int> shownAt;  // race starts, from 1
    };
    // With a count of 2, races 1 and 2 only raise the counter to 1 and 2; race 3 finds it reached
    // and shows, and the close sets it back to 0, giving 3, 6, 9. With a count of 4 the first is
    // race 5, and the next would be race 10, past the nine run here. A count of 0 is met by every
    // race.
    const std::vector<Row> rows = {
        {"admob", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"admob", 2, {3, 6, 9}},
        {"videoads", 0, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"videoads", 2, {3, 6, 9}},
        {"admob", 4, {5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.network) + " interstitial_count " + std::to_string(row.count));
        // The framework has already called this once; calling it again gives each row fresh
        // networks with empty call records.
        SetUp();
        GameAds* ads = Start(ojson{{"interstitial", {row.network}}, {"interstitial_count", row.count}});
        std::vector<int> shown;
        for (int start = 1; start <= 9; ++start)
            if (RaceFromTheGarage(row.network)) shown.push_back(start);
        EXPECT_EQ(shown, row.shownAt);
        EXPECT_EQ(ads->ilkInterstitialIzledi, !row.shownAt.empty());
        TearDown();
    }
}

TEST_F(GameAdsInterstitialTest, TheFirstNetworksCloseReachesTheRaceAfterADelayEvenAcrossASceneLoad) {
    SceneManager::Register("Menu", 1, [](Scene&) {});
    SceneManager::Register("Track", 2, [](Scene&) {});
    SceneManager::LoadSceneImmediate("Menu");
    GameAds* ads = Start(ojson{{"interstitial", {"admob"}}, {"interstitial_count", 0}});
    GameAds::RequestInterstitial(false);
    ASSERT_TRUE(RunUntil([&] { return ads->InterstitialReady(); }));
    EXPECT_EQ(ads->ReadyInterstitialNetwork, "admob");
    EXPECT_EQ(first().calls().Last("CreateInterstitial")->args, Names{"unit/race-interstitial"});

    int finished = 0;
    EXPECT_TRUE(GameAds::ShowInterstitial(false, [&] { ++finished; }));
    // The show request counts itself at once; the counter goes back to 0 only when the
    // interstitial closes, as checked below.
    EXPECT_EQ(ads->AdCounter, 1);
    ASSERT_TRUE(RunUntil([&] { return !first().screen().isOpen(); }));
    // Read on the first frame that finds the screen closed, as the start of the delay measured
    // further down.
    const double closedAt = Time::realtimeSinceStartup();
    EXPECT_EQ(ads->AdCounter, 0);
    EXPECT_FALSE(ads->InterstitialGostermeli);
    EXPECT_FALSE(ads->firstNetworkInterstitial) << "the shown interstitial is destroyed and forgotten";
    EXPECT_EQ(first().calls().Count("Interstitial.Destroy"), 1);
    // The scene changes while the finish delay is still running. A callback tied to the old scene
    // would be lost here and the race would never start.
    ASSERT_TRUE(SceneManager::LoadScene("Track"));
    ASSERT_TRUE(RunUntil([&] { return finished > 0; }));
    EXPECT_NEAR(Time::realtimeSinceStartup() - closedAt, GameAds::kInterstitialFinishDelay, 0.05);
    // Two more seconds would reveal a callback delivered twice.
    Frames(100);
    EXPECT_EQ(finished, 1);

    // Still recorded as ready, but a forced show finds no interstitial and answers at once.
    EXPECT_EQ(ads->ReadyInterstitialNetwork, "admob");
    EXPECT_FALSE(GameAds::ShowInterstitial(true, [&] { ++finished; }));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(first().calls().Count("Interstitial.Show"), 1);
}

TEST_F(GameAdsInterstitialTest, TheVideoNetworksResultReachesTheRaceAtOnce) {
    // Skipping must release the race just as watching to the end does.
    for (ViewerAction viewer : {ViewerAction::Watch, ViewerAction::Skip}) {
        SCOPED_TRACE(static_cast<int>(viewer));
        SetUp();
        video().settings().video.viewer = viewer;
        GameAds* ads = Start(ojson{{"interstitial", {"videoads"}}, {"interstitial_count", 0}});
        GameAds::RequestInterstitial(false);
        // No frame is needed in between: with a ready placement the walk finishes inside the
        // request call.
        EXPECT_EQ(ads->ReadyInterstitialNetwork, "videoads");
        int finished = 0;
        double finishedAt = 0;
        EXPECT_TRUE(GameAds::ShowInterstitial(false, [&] {
            ++finished;
            finishedAt = Time::realtimeSinceStartup();
        }));
        EXPECT_EQ(video().calls().Last("Show")->args, Names{"video"});
        ASSERT_TRUE(RunUntil([&] { return !video().screen().isOpen(); }));
        const double closedAt = Time::realtimeSinceStartup();
        Frames(100);
        EXPECT_EQ(finished, 1);
        // The tolerance is one and a half frames, which leaves no room for a finish delay like the
        // first network's.
        EXPECT_NEAR(finishedAt, closedAt, 0.03);
        EXPECT_EQ(ads->AdCounter, 0);
        TearDown();
    }
}

// Each row: the server's list, which networks fill, the network recorded as ready after the
// walk and the first-network interstitials made.
TEST_F(GameAdsInterstitialTest, TheWalkTakesTheFirstNetworkOfTheListWithAnInterstitial) {
    struct Row {
        const char* what;
        Names list;
        bool firstFills, videoFills;
        const char* ready;
        int created;
    };
    // For {"videoads", "admob"} with no video fill, the walk skips the video network, creates one
    // first-network interstitial and records "admob". For {"house", "admob"} it ends at the
    // unknown name, so nothing is created although the next network would have filled.
    const std::vector<Row> rows = {
        {"the first network loads", {"admob"}, true, true, "admob", 1},
        {"the first network has no fill", {"admob"}, false, true, "", 1},
        {"an unready video network passes to the next", {"videoads", "admob"}, true, false, "admob", 1},
        {"a ready video network", {"videoads", "admob"}, true, true, "videoads", 0},
        {"a failed load passes to the video network", {"admob", "videoads"}, false, true, "videoads", 1},
        {"an unknown name stops the walk", {"house", "admob"}, true, true, "", 0},
        {"an unknown name after a failed load", {"admob", "house", "videoads"}, false, true, "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        first().settings().interstitial.fill = row.firstFills;
        video().settings().video.fill = row.videoFills;
        GameAds* ads = Start(ojson{{"interstitial", row.list}, {"interstitial_count", 0}});
        GameAds::RequestInterstitial(true);
        // One second is well beyond the 0.2 s load, so a failed load has also had time to hand
        // over to the next network.
        Frames(50);
        EXPECT_EQ(ads->ReadyInterstitialNetwork, row.ready);
        // Wrapped in a string because comparing the bare pointer with a literal would compare
        // addresses, not text.
        EXPECT_EQ(ads->InterstitialReady(), std::string(row.ready) != "");
        EXPECT_EQ(first().calls().Count("CreateInterstitial"), row.created);
        // A show offers what the walk found, or answers at once.
        int finished = 0;
        const bool waits = GameAds::ShowInterstitial(true, [&] { ++finished; });
        EXPECT_EQ(waits, std::string(row.ready) != "");
        // The return value and the callback go together: true means the callback is still to come,
        // false means it has already run.
        EXPECT_EQ(finished, waits ? 0 : 1);
        TearDown();
    }
}

TEST_F(GameAdsInterstitialTest, AForcedRequestAfterAShowClearsTheConsumedOneAndPreloadsOnlyWhenDue) {
    GameAds* ads = Start(ojson{{"interstitial", {"admob"}}, {"interstitial_count", 2}});
    GameAds::RequestInterstitial(true);  // preloads whatever the count
    ASSERT_TRUE(RunUntil([&] { return ads->InterstitialReady(); }));
    bool finished = false;
    EXPECT_TRUE(GameAds::ShowInterstitial(true, [&] { finished = true; }));
    ASSERT_TRUE(RunUntil([&] { return finished; }));
    ASSERT_EQ(ads->AdCounter, 0);

    GameAds::RequestInterstitial(true);
    Frames(50);
    EXPECT_EQ(ads->ReadyInterstitialNetwork, "") << "the consumed interstitial is cleared";
    EXPECT_FALSE(ads->InterstitialGostermeli);
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 1) << "0 race starts of 2: nothing preloaded";

    // Once the count is reached the unforced request loads one.
    ads->AdCounter = 2;
    // Reaching the count is enough: 2 of 2 is due.
    EXPECT_TRUE(ads->InterstitialCekmeliMi());
    GameAds::RequestInterstitial(false);
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 2);
    ASSERT_TRUE(RunUntil([&] { return ads->InterstitialReady(); }));

    // The count is 8 bits: 255 show requests later it starts over at 0.
    ads->AdCounter = 255;
    // Lowered so that an earlier decision to show does not carry over and the wrapped counter
    // decides. An interstitial is loaded at this point, so the refusal below is not for want of
    // one: 255 + 1 wraps to 0, which is short of 2.
    ads->InterstitialGostermeli = false;
    int at = 0;
    EXPECT_FALSE(GameAds::ShowInterstitial(false, [&] { ++at; }));
    EXPECT_EQ(at, 1);
    EXPECT_EQ(ads->AdCounter, 0);
    EXPECT_FALSE(ads->InterstitialCekmeliMi());
}

TEST_F(GameAdsInterstitialTest, ARequestWhileTheLoadedOneIsStillThereKeepsIt) {
    GameAds* ads = Start(ojson{{"interstitial", {"admob"}}, {"interstitial_count", 0}});
    GameAds::RequestInterstitial(false);
    ASSERT_TRUE(RunUntil([&] { return ads->InterstitialReady(); }));
    // Kept to compare identity, since a replacement would also report itself as loaded.
    const auto loaded = ads->firstNetworkInterstitial;
    GameAds::RequestInterstitial(true);
    GameAds::RequestInterstitial(false);
    Frames(20);
    EXPECT_EQ(ads->firstNetworkInterstitial, loaded);
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 1);

    // A walk started while an earlier one still loads destroys the earlier interstitial.
    ads->ReadyInterstitialNetwork.clear();
    // The first of these requests destroys the loaded interstitial and creates the second; the
    // next destroys that one while it loads and creates the third. That makes three created and
    // two destroyed.
    GameAds::RequestInterstitial(true);
    GameAds::RequestInterstitial(true);
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 3);
    EXPECT_EQ(first().calls().Count("Interstitial.Destroy"), 2);
    ASSERT_TRUE(RunUntil([&] { return ads->InterstitialReady(); }));
    EXPECT_TRUE(ads->firstNetworkInterstitial->IsLoaded());
}

TEST_F(GameAdsInterstitialTest, WithoutAManagerAStartUpOrAListTheRaceGoesOnAtOnce) {
    int finished = 0;
    EXPECT_FALSE(GameAds::ShowInterstitial(true, [&] { ++finished; }));  // no manager
    EXPECT_EQ(finished, 1);
    GameAds::RequestInterstitial(true);

    // The configuration never arrives: nothing is loaded and every show answers at once.
    server.ScriptReply(kAdList, LoopbackReply::Status500());
    GameAds* ads = MakeAds();
    // Waits for the start-up routine to end, not for it to succeed, so it also returns when the
    // configuration request fails.
    StartUp(*ads);
    ASSERT_FALSE(ads->isInitialized);
    GameAds::RequestInterstitial(false);
    GameAds::RequestInterstitial(true);
    EXPECT_FALSE(GameAds::ShowInterstitial(true, [&] { ++finished; }));
    EXPECT_EQ(finished, 2);
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 0);
    EXPECT_FALSE(ads->InterstitialReady());
    GameAds::ShowInterstitial(false, nullptr);  // no callback: nothing to call
    // Only the two shows made since the manager was created count; the first one in this test had
    // no manager to count it.
    EXPECT_EQ(ads->AdCounter, 2) << "each show request on the manager counts";
}

// ---- The licence-course interstitial ----

TEST_F(GameAdsInterstitialTest, LicenceInterstitialLoadsOnceAndShowsUntilItCloses) {
    GameAds* ads = Start(ojson{{"admob_static", 1}});
    // Holds one entry per callback, so both the number of answers and their values can be checked.
    std::vector<bool> loads;
    GameAds::RequestStaticInterstitial([&](bool loaded) { loads.push_back(loaded); });
    EXPECT_EQ(first().calls().Last("CreateInterstitial")->args, Names{"unit/license-interstitial"});
    ASSERT_TRUE(RunUntil([&] { return !loads.empty(); }));
    EXPECT_EQ(loads, std::vector<bool>{true});
    EXPECT_TRUE(ads->IsStaticInterstitialReady());
    GameAds::RequestStaticInterstitial([&](bool loaded) { loads.push_back(loaded); });
    Frames(30);
    EXPECT_EQ(loads.size(), 1u) << "a loaded one stays and the callback is not called";
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 1);

    int closed = 0;
    EXPECT_TRUE(GameAds::ShowStaticInterstitial([&] { ++closed; }));
    EXPECT_EQ(first().calls().Count("Interstitial.Show"), 1);
    // Five frames are 0.1 s, less than the 0.3 s the interstitial plays, so it must still be open.
    Frames(5);
    EXPECT_EQ(closed, 0);
    ASSERT_TRUE(RunUntil([&] { return closed > 0; }));
    Frames(50);
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(ads->IsStaticInterstitialReady());

    // Nothing loaded: the show loads one first and shows it.
    EXPECT_TRUE(GameAds::ShowStaticInterstitial([&] { ++closed; }));
    EXPECT_EQ(first().calls().Count("Interstitial.Destroy"), 1) << "the shown one makes way";
    // The new one is created inside the show call; showing it has to wait for its load.
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 2);
    ASSERT_TRUE(RunUntil([&] { return closed > 1; }));
    EXPECT_EQ(first().calls().Count("Interstitial.Show"), 2);

    // A load that fails lets the course go on at once.
    first().settings().interstitial.fill = false;
    // True promises only that the callback will follow, not that anything appears: here the load
    // fails and the number of shows stays at 2.
    EXPECT_TRUE(GameAds::ShowStaticInterstitial([&] { ++closed; }));
    ASSERT_TRUE(RunUntil([&] { return closed > 2; }));
    EXPECT_EQ(first().calls().Count("Interstitial.Show"), 2);

    ads->isTesting = true;
    // The unit is chosen when an interstitial is created, so switching to testing after the
    // start-up affects the next request. The callback may be left out.
    GameAds::RequestStaticInterstitial();
    EXPECT_EQ(first().calls().Last("CreateInterstitial")->args, Names{AdNetwork::SampleInterstitialUnit});
}

TEST_F(GameAdsInterstitialTest, LicenceInterstitialSwitchedOffClosesAtOnceAndOnlyDestroysAnEarlierOne) {
    GameAds* ads = Start(ojson{{"admob_static", 1}});
    GameAds::RequestStaticInterstitial();
    ASSERT_TRUE(RunUntil([&] { return ads->IsStaticInterstitialReady(); }));

    ads->firstNetworkStaticInterstitialOn = false;
    // Readiness depends on the switch as well as on the loaded interstitial, which still exists
    // until the next request destroys it.
    EXPECT_FALSE(ads->IsStaticInterstitialReady());
    int loads = 0;
    GameAds::RequestStaticInterstitial([&](bool) { ++loads; });
    EXPECT_EQ(first().calls().Count("Interstitial.Destroy"), 1);
    EXPECT_FALSE(ads->firstNetworkStaticInterstitial);
    int closed = 0;
    EXPECT_FALSE(GameAds::ShowStaticInterstitial([&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    Frames(50);
    // A second has passed, far more than a load takes, so the callback was dropped and is not
    // merely late. Callers cannot rely on an answer to a request while this is switched off.
    EXPECT_EQ(loads, 0);
    EXPECT_EQ(first().calls().Count("CreateInterstitial"), 1);
    EXPECT_EQ(first().calls().Count("Interstitial.Show"), 0);

    // Without a manager the offer closes at once too.
    Object::DestroyImmediate(ads->gameObject());
    // The function is static and must cope with the manager being gone, or a course started then
    // would wait for a close that never comes.
    EXPECT_FALSE(GameAds::ShowStaticInterstitial([&] { ++closed; }));
    EXPECT_EQ(closed, 2);
}

}  // namespace
