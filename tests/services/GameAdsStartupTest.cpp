// The advertising manager's start-up against a real loopback game server and the simulated
// ad networks: the configuration request, which networks start, and the failures.
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/services/GameAdsFixture.h"

namespace {

using Names = std::vector<std::string>;
using ojson = nlohmann::ordered_json;

// Runs the manager's start-up from Initialize to its end and checks the lists, flags and network
// calls it leaves behind. The configuration is requested from the loopback server, its values are
// stored, the networks named in it are started, and after they report ready isInitialized goes up
// and a banner may be requested. isInitializing covers the request only; during the wait for the
// networks both flags are down and isStartingUp alone tells that work is under way. Each test
// scripts the server and networks before starting, since the start-up acts on those settings as it
// goes.
class GameAdsStartupTest : public GameAdsFixture {};

TEST_F(GameAdsStartupTest, MixedReplyWithoutTheVideoNetworkStartsTheFirstNetworkThenRequestsTheBanner) {
    server.SetAdConfig(ojson::parse(R"({"banner":["admob"],"interstitial":["videoads","admob"],"interstitial_count":2})"));
    // With the video network unsupported its name is taken out of the interstitial list, so
    // videoads, admob from the reply becomes admob alone.
    video().settings().supported = false;
    first().settings().startDelay = 1.0;  // 50 frames between the reply and the network's ready
    AdsLog log;
    GameAds* ads = MakeAds();
    ads->Initialize();
    // The flag goes up inside Initialize, before the reply can have been handled by a frame.
    EXPECT_TRUE(ads->isInitializing);

    // The call to the first network marks the point where the reply has been read and the wait for
    // the networks begins.
    ASSERT_TRUE(RunUntil([&] { return first().calls().Count("Initialize") == 1; }));
    const auto requests = server.RequestsTo(kAdList);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].query, (std::vector<std::pair<std::string, std::string>>{{"version", "2.4.1"}}));
    // Waiting for the first network: neither flag is up and no banner is asked for yet.
    Frames(20);
    EXPECT_FALSE(ads->isInitializing);
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_EQ(first().calls().Count("CreateBanner"), 0);

    ASSERT_TRUE(RunUntil([&] { return ads->isInitialized; }));
    EXPECT_EQ(ads->interstitial, Names{"admob"});
    EXPECT_EQ(ads->banners, Names{"admob"});
    EXPECT_EQ(ads->adAfterGame, 2);
    // The configured interstitial_count of 2 is visible both in the field and through this method.
    EXPECT_EQ(ads->ReklamSayac(), 2);
    // The reply has no admob_static key, and a missing key leaves the switch off.
    EXPECT_FALSE(ads->firstNetworkStaticInterstitialOn);
    EXPECT_EQ(video().calls().Count("Initialize"), 0) << "the unsupported video network is not started";
    EXPECT_EQ(first().calls().Count("RewardedVideo"), 0) << "no rewarded list names the first network";
    ASSERT_EQ(first().calls().Count("CreateBanner"), 1);
    EXPECT_EQ(first().calls().Last("CreateBanner")->args, (Names{"unit/banner", "smart", "bottom"}));
    EXPECT_EQ(log.Count("##### ############### ADS INITIALIZED ################## #####"), 1);
    // The banner may only be asked for once the start-up is complete, so the order of the two log
    // lines matters as well as their presence.
    EXPECT_LT(log.IndexOf("ADS INITIALIZED"), log.IndexOf("#### REQUEST BANNER ####"));

    // The banner arrives some frames after it was requested, so its state is read only once it is
    // visible; by then the requesting flag must be down again.
    ASSERT_TRUE(RunUntil([&] { return ads->bannerVisible; }));
    EXPECT_TRUE(ads->bannerActive);
    EXPECT_FALSE(ads->bannerRequesting);
    EXPECT_EQ(log.Count("### BANNER LOADED ###"), 1);
    ASSERT_TRUE(first().visibleBanner());
    EXPECT_EQ(first().visibleBanner()->unitId(), "unit/banner");
}

TEST_F(GameAdsStartupTest, ConfigurationsDecideTheListsAndTheNetworksStarted) {
    // The two started flags and banner are separate results. In the row with unknown names the
    // banner list holds only house, yet a banner is created, while the first network is not
    // started because no list names it. A banner therefore depends on the list having an entry,
    // not on which name it is.
    struct Row {
        const char* what;
        const char* config;
        bool videoSupported;
        bool firstStarted, videoStarted, banner;
        Names interstitial, freeRewarded, banners;
        int adAfterGame;
        bool staticOn;
    };
    // The unsupported case shows the limit of the removal: videoads, admob, videoads becomes
    // admob, videoads, because one entry per list is dropped. The name that remains does not start
    // the video network. That row also carries 255, the highest count accepted.
    const std::vector<Row> rows = {
        {"no banner key", R"({"interstitial":["admob"]})", true, true, false, false, {"admob"}, {}, {}, 0, false},
        {"empty banner list", R"({"banner":[],"free_rewarded":["videoads"]})", true, false, true, false, {}, {"videoads"},
         {}, 0, false},
        {"licence interstitial alone starts the first network", R"({"admob_static":1})", true, true, false, false, {},
         {}, {}, 0, true},
        {"admob_static 0 is off", R"({"admob_static":0,"interstitial_count":0})", true, false, false, false, {}, {}, {},
         0, false},
        {"unknown names stay in the lists",
         R"({"banner":["house"],"interstitial":["house","videoads"],"free_rewarded":["promo"]})", true, false, true,
         true, {"house", "videoads"}, {"promo"}, {"house"}, 0, false},
        {"only the first video entry is dropped when unsupported",
         R"({"banner":["videoads","admob","videoads"],"interstitial":["videoads","admob"],"interstitial_count":255})",
         false, true, false, true, {"admob"}, {}, {"admob", "videoads"}, 255, false},
        {"an empty object starts nothing", R"({})", true, false, false, false, {}, {}, {}, 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Called by hand for each row, with TearDown at the end of the loop, because the call
        // counts are compared with 0 or 1 and must not add up over the rows.
        SetUp();
        // Sends the row's text as it stands instead of going through SetAdConfig, so an absent key
        // and an empty list reach the manager as two different inputs.
        server.ScriptReply(kAdList, LoopbackReply::WithBody(row.config));
        video().settings().supported = row.videoSupported;
        AdsLog log;
        GameAds* ads = MakeAds();
        StartUp(*ads);
        EXPECT_TRUE(ads->isInitialized);
        EXPECT_FALSE(ads->isInitializing);
        EXPECT_EQ(first().calls().Count("Initialize"), row.firstStarted ? 1 : 0);
        EXPECT_EQ(video().calls().Count("Initialize"), row.videoStarted ? 1 : 0);
        if (row.videoStarted) {
            EXPECT_EQ(video().calls().Last("Initialize")->args, (Names{"1000000", "live"}));
        }
        EXPECT_EQ(ads->interstitial, row.interstitial);
        EXPECT_EQ(ads->rewarded_free, row.freeRewarded);
        EXPECT_EQ(ads->banners, row.banners);
        // No row has a game_over_rewarded or arena_rewarded key, so both lists must stay empty; a
        // value stored in the wrong list would show here.
        EXPECT_TRUE(ads->rewarded.empty());
        EXPECT_TRUE(ads->arenaRewardedNetworks.empty());
        EXPECT_EQ(ads->adAfterGame, row.adAfterGame);
        EXPECT_EQ(ads->firstNetworkStaticInterstitialOn, row.staticOn);
        EXPECT_EQ(first().calls().Count("CreateBanner"), row.banner ? 1 : 0);
        // The log line is the counterpart of the banner call: exactly one of the two happens in a
        // start-up that succeeds.
        EXPECT_EQ(log.Count("#### SUNUCUUDAN BANNER GELMEDİ ####"), row.banner ? 0 : 1);
        if (!row.banner) {
            // Without a banner the window framework's show and hide change nothing.
            ads->ShowBanner();
            GameAds::HideBanner();
            // Gives a wrongly started banner request time to reach the network before the counts
            // are read.
            Frames(40);
            EXPECT_FALSE(ads->bannerActive || ads->bannerRequesting || ads->bannerVisible);
            EXPECT_EQ(first().calls().Count("CreateBanner"), 0);
            EXPECT_EQ(first().calls().Count("Banner.Show") + first().calls().Count("Banner.Hide"), 0);
        }
        TearDown();
    }
}

TEST_F(GameAdsStartupTest, UnreadableOrMissingConfigurationsLeaveAdsOffAndALaterInitializeRetries) {
    // The replies fail at different depths: the HTTP status, the JSON text, the outer type, or a
    // single value. The result is the same for all of them: both flags down and no network
    // started.
    struct Row {
        const char* what;
        LoopbackReply reply;
    };
    // A 500 is refused even when its body is a usable configuration, so the status is decisive.
    // The count is limited to 0 to 255: 256 and -1 each make the whole start-up fail and are not
    // clamped, whereas 255 is accepted.
    const std::vector<Row> rows = {
        {"empty body", LoopbackReply::EmptyBody()},
        {"a JSON array", LoopbackReply::WithBody(R"(["admob","videoads"])")},
        {"not JSON", LoopbackReply::Garbage()},
        {"HTTP 500", LoopbackReply::Status500()},
        {"HTTP 500 carrying a configuration", LoopbackReply::WithStatus(500, R"({"banner":["admob"],"interstitial":["admob"]})")},
        {"HTTP 404 after a delay", LoopbackReply::WithStatus(404, "", 100)},
        {"a list that is a text", LoopbackReply::WithBody(R"({"banner":["admob"],"interstitial":"admob"})")},
        {"a list of numbers", LoopbackReply::WithBody(R"({"game_over_rewarded":[1,2]})")},
        {"interstitial_count above 255", LoopbackReply::WithBody(R"({"interstitial_count":256})")},
        {"interstitial_count negative", LoopbackReply::WithBody(R"({"interstitial_count":-1})")},
        {"interstitial_count a word", LoopbackReply::WithBody(R"({"interstitial_count":"two"})")},
        {"admob_static an object", LoopbackReply::WithBody(R"({"admob_static":{"on":1}})")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        SetUp();
        server.ScriptReply(kAdList, row.reply);
        // Read after the fresh SetUp, so the later comparison covers just this row's two
        // start-ups, the failed one and the retry.
        const size_t before = server.RequestsTo(kAdList).size();
        GameAds* ads = MakeAds();
        StartUp(*ads);
        EXPECT_FALSE(ads->isInitialized);
        EXPECT_FALSE(ads->isInitializing);
        EXPECT_EQ(first().calls().Count("Initialize"), 0);
        EXPECT_EQ(video().calls().Count("Initialize"), 0);
        EXPECT_EQ(first().calls().Count("CreateBanner"), 0);

        // The menu's opening routine asks again; this time the server sends its configuration.
        StartUp(*ads);
        // Each start-up sends exactly one request: the failed one is not repeated on its own, and
        // the second goes out because Initialize was called again.
        EXPECT_EQ(server.RequestsTo(kAdList).size(), before + 2);
        EXPECT_TRUE(ads->isInitialized);
        EXPECT_EQ(first().calls().Count("Initialize"), 1);
        TearDown();
    }
}

// The count and the switch are read more loosely than the lists: text, fractions, booleans and
// null are converted, where a list of the wrong kind ends the start-up.
TEST_F(GameAdsStartupTest, CountAndSwitchOfOtherKindsConvertToWholeNumbers) {
    struct Row {
        const char* config;
        int adAfterGame;
        bool staticOn;
    };
    // Halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4. The switch is on for
    // anything that converts to a non-zero number, so -4 and true turn it on, while the text 0 and
    // false leave it off.
    const std::vector<Row> rows = {
        {R"({"interstitial_count":"7","admob_static":"0"})", 7, false},
        {R"({"interstitial_count":2.5,"admob_static":true})", 2, true},
        {R"({"interstitial_count":3.5,"admob_static":-4})", 4, true},
        {R"({"interstitial_count":null,"admob_static":false})", 0, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.config);
        SetUp();
        server.ScriptReply(kAdList, LoopbackReply::WithBody(row.config));
        GameAds* ads = MakeAds();
        // A value that no row expects, which proves that the reply is written over it. For null
        // the result is 0, not the earlier 9.
        ads->adAfterGame = 9;
        StartUp(*ads);
        EXPECT_TRUE(ads->isInitialized);
        EXPECT_EQ(ads->adAfterGame, row.adAfterGame);
        EXPECT_EQ(ads->firstNetworkStaticInterstitialOn, row.staticOn);
        TearDown();
    }
}

// Values are stored as they are read and not held back until the whole reply is accepted. A failed
// start-up can therefore leave new lists behind, and isInitialized is what tells whether they are
// in use.
TEST_F(GameAdsStartupTest, ReadableValuesBeforeABadOneAreKept) {
    server.ScriptReply(kAdList, LoopbackReply::WithBody(R"({"banner":["admob"],"interstitial":["admob"],
        "arena_rewarded":{"x":1},"interstitial_count":4})"));
    GameAds* ads = MakeAds();
    StartUp(*ads);
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_EQ(ads->banners, Names{"admob"});
    EXPECT_EQ(ads->interstitial, Names{"admob"});
    EXPECT_EQ(ads->adAfterGame, 0) << "reading stops at the bad list";
}

TEST_F(GameAdsStartupTest, AServerThatNeverAnswersEndsUninitialisedAtTheClientsLimitWithoutHoldingFrames) {
    // Short limits keep the test quick; the longer one, 600 ms, is the total that the measured
    // time is compared with.
    HttpClient::Main().SetTimeouts(std::chrono::milliseconds(300), std::chrono::milliseconds(600));
    server.ScriptReply(kAdList, LoopbackReply::NoAnswer());
    GameAds* ads = MakeAds();
    // The steady clock is not affected by changes to the system time, which could otherwise
    // distort the measured wait.
    const auto start = std::chrono::steady_clock::now();
    ads->Initialize();
    double longestFrame = 0;
    int frames = 0;
    ASSERT_TRUE(RunUntil(
        [&] {
            // The condition steps the engine itself so that it can time one frame on its own. If a
            // frame waited for the reply, its duration would be near the 600 ms limit, far above
            // the 50 ms allowed below.
            const auto t0 = std::chrono::steady_clock::now();
            Engine::Get().Step();
            longestFrame = std::max(longestFrame, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            ++frames;
            // Waits on isStartingUp and not on isInitialized, because this start-up ends without
            // success and the latter would never turn true.
            return !ads->isStartingUp();
        },
        5));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_FALSE(ads->isInitializing);
    // The bound lies 50 ms under the 600 ms limit to allow for timing tolerance, while still
    // proving that the request was not given up after 300 ms.
    EXPECT_GE(waited, 0.55) << "the request runs until the client's total limit";
    EXPECT_LT(waited, 3.0);
    EXPECT_GT(frames, 50) << "frames kept running while the request waited";
    EXPECT_LT(longestFrame, 0.05);
    std::printf("[ figure ] no answer: start-up ended after %.3f s, %d frames, longest frame %.2f ms\n", waited, frames,
                longestFrame * 1000);
}

TEST_F(GameAdsStartupTest, OneStartUpAtATimeAlsoWhileWaitingForTheNetworks) {
    // The delayed reply keeps the request open long enough for the second Initialize to fall into
    // it.
    server.ScriptReply(kAdList, LoopbackReply::Delay(200));
    first().settings().startCompletes = false;  // the first network never reports ready
    GameAds* ads = MakeAds();
    ads->Initialize();
    ads->Initialize();  // while the request runs
    ASSERT_TRUE(RunUntil([&] { return first().calls().Count("Initialize") == 1; }));
    // Both flags are down here, just as they are before any start-up. A guard against a second
    // start that looked at the flags alone would let one through; isStartingUp makes the
    // difference.
    EXPECT_FALSE(ads->isInitializing);
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_TRUE(ads->isStartingUp());

    // The wait has no limit: ten seconds of frames later it still waits, and asking again
    // during the wait starts nothing.
    for (int i = 0; i < 10; ++i) {
        ads->Initialize();
        Frames(50);
    }
    EXPECT_TRUE(ads->isStartingUp());
    EXPECT_FALSE(ads->isInitialized);
    // Twelve calls to Initialize were made in all, two during the request and ten during the wait,
    // and they led to one request and one network start.
    EXPECT_EQ(server.RequestsTo(kAdList).size(), 1u);
    EXPECT_EQ(first().calls().Count("Initialize"), 1);
    EXPECT_EQ(first().calls().Count("CreateBanner"), 0);
}

TEST_F(GameAdsStartupTest, TheWaitCoversTheVideoNetworkWhenAListNamesIt) {
    // Only arena_rewarded names videoads, so a single mention in a rewarded list has to be enough
    // to start that network and to wait for it.
    server.SetAdConfig(ojson::parse(R"({"banner":["admob"],"arena_rewarded":["videoads"],"interstitial":["admob"]})"));
    first().settings().startDelay = 0.1;
    video().settings().startDelay = 2.0;  // 100 frames
    GameAds* ads = MakeAds();
    ads->Initialize();
    ASSERT_TRUE(RunUntil([&] { return video().calls().Count("Initialize") == 1; }));
    // Sixty frames lie between the two ready times: the first network needs 5 frames at 0.1 s, the
    // video network 100 at 2 s.
    Frames(60);
    EXPECT_FALSE(ads->isInitialized) << "the first network is ready, the video network not yet";
    ASSERT_TRUE(RunUntil([&] { return ads->isInitialized; }));
    EXPECT_TRUE(video().IsInitialized());
}

TEST_F(GameAdsStartupTest, RewardedHandlersAreRegisteredOnceAndServeTheSharedVideo) {
    server.SetAdConfig(ojson::parse(R"({"game_over_rewarded":["admob"]})"));
    GameAds* ads = MakeAds();
    StartUp(*ads);
    ASSERT_TRUE(ads->isInitialized);
    // Reset allows a second full start-up on the same manager, the case in which handlers could be
    // added twice. A doubled handler would process each event of the video twice.
    ads->Reset();
    StartUp(*ads);
    ASSERT_TRUE(ads->isInitialized);
    EXPECT_EQ(first().calls().Count("Initialize"), 2);
    EXPECT_EQ(first().calls().Count("RewardedVideo"), 1) << "the shared object is fetched once";
    // The object was created in the first start-up and survives Reset; one entry per event means
    // that the second start-up added nothing to it.
    const auto& shared = ads->firstNetworkRewardedInstance;
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->onLoaded.count(), 1u);
    EXPECT_EQ(shared->onLoadFailed.count(), 1u);
    EXPECT_EQ(shared->onOpened.count(), 1u);
    EXPECT_EQ(shared->onRewarded.count(), 1u);
    EXPECT_EQ(shared->onDismissed.count(), 1u);

    // The loaded handler records the first network as the one with a video.
    shared->LoadAd(AdLoadOptions{}, ads->GetFirstNetworkRewardedUnit(GameAds::RewardedType::GameOver));
    // The name is empty until the load succeeds, so the wait ends as soon as the handler has run.
    ASSERT_TRUE(RunUntil([&] { return !ads->RewardedReadyNetwork.empty(); }));
    EXPECT_EQ(ads->RewardedReadyNetwork, "admob");
}

TEST_F(GameAdsStartupTest, WithoutAGameServerAdsStayOffUntilOneIsSet) {
    HttpClient::SetBaseUrl("");
    GameAds* ads = MakeAds();
    StartUp(*ads);
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_FALSE(ads->isInitializing);
    EXPECT_EQ(first().calls().Count("Initialize"), 0);

    HttpClient::SetBaseUrl(server.baseUrl());
    StartUp(*ads);
    EXPECT_TRUE(ads->isInitialized);
    // One request after two start-ups: the attempt without a base address sent nothing to this
    // server, and it did not block the later one.
    EXPECT_EQ(server.RequestsTo(kAdList).size(), 1u);
}

// Reset takes back the flags and the static interstitial switch but not what was read into the
// other fields, so adAfterGame still holds the 3 from the default configuration.
TEST_F(GameAdsStartupTest, ResetForgetsTheStartUp) {
    GameAds* ads = MakeAds();
    StartUp(*ads);
    ASSERT_TRUE(ads->isInitialized);
    ASSERT_TRUE(ads->firstNetworkStaticInterstitialOn) << "the server's default switches it on";
    ads->Reset();
    EXPECT_FALSE(ads->isInitialized);
    EXPECT_FALSE(ads->isInitializing);
    EXPECT_FALSE(ads->firstNetworkStaticInterstitialOn);
    EXPECT_EQ(ads->adAfterGame, 3) << "the lists and the count stay";
}

}  // namespace
