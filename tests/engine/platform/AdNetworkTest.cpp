/*
 * Runs simulated rewarded videos, interstitials and banners through loading, showing and closing,
 * and checks what the game hears and when. A test writes delays and a viewer's behaviour into the
 * network's settings, subscribes to an ad's events, calls LoadAd and Show, and then moves time on
 * with Seconds. Events arrive only while time is stepped, so the checks before and after a step
 * pin down the order. Full-screen ads share FullScreenPause, which holds the game's time scale at
 * 0 while the ad's own timing runs on. The last test fills the shared simulators from a JSON file
 * instead.
 */
#include <fstream>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FullScreenPause.h"
#include "engine/platform/ServiceOverlay.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "engine/platform/SimulationSettings.h"
#include "tests/engine/platform/PlatformFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

using V = std::vector<std::string>;

// The shared rewarded-video object with every event written to `events`.
std::shared_ptr<RewardVideo> Listen(SimulatedAdNetwork& net, V& events) {
    // RewardedVideo returns the same object on each call, so these subscriptions hear every
    // rewarded ad of this network. The handlers keep a reference to the list, which must therefore
    // live as long as events can arrive.
    auto rv = net.RewardedVideo();
    rv->onLoaded.Subscribe(&events, [&events] { events.push_back("loaded"); });
    rv->onLoadFailed.Subscribe(&events, [&events](std::string m) { events.push_back("failed: " + m); });
    rv->onOpened.Subscribe(&events, [&events] { events.push_back("opening"); });
    rv->onStarted.Subscribe(&events, [&events] { events.push_back("started"); });
    rv->onRewarded.Subscribe(&events, [&events](AdReward r) {
        // The amount is cut to a whole number so that the text stays simple to compare, as in
        // "rewarded coins 1".
        events.push_back("rewarded " + r.type + " " + std::to_string(static_cast<int>(r.amount)));
    });
    rv->onDismissed.Subscribe(&events, [&events] { events.push_back("closed"); });
    return rv;
}

struct ViewerCase {
    const char* name;
    ViewerAction viewer;
    V events;             // what the game hears, in order
    double closesAfter;   // seconds from the show to the close; < 0: never
};

// GoogleTest finds this through the argument's type, so it must stay in the namespace of
// ViewerCase. It makes a failing case print its name instead of raw bytes.
void PrintTo(const ViewerCase& c, std::ostream* os) { *os << c.name; }

class RewardedViewerTest : public PlatformFixture, public ::testing::WithParamInterface<ViewerCase> {};

}  // namespace

// A rewarded video watched, skipped and never closed: the events arrive later on the main thread
// in the network's order (reward before close), and the game clock stops while the ad shows.
TEST_P(RewardedViewerTest, PlaysOutAsTheViewerActs) {
    const ViewerCase& c = GetParam();
    SimulatedAdNetwork net;
    AdScript& script = net.settings().rewarded;
    // The case's closing time is derived from these numbers, so a change here means changing
    // closesAfter in the table below as well.
    script.loadDelay = 0.5;
    script.videoSeconds = 4;
    script.skippableAfter = 1;
    script.closeDelay = 0.5;
    script.viewer = c.viewer;
    V events;
    auto rv = Listen(net, events);

    rv->LoadAd(AdLoadOptions{}, "unit-rewarded");
    EXPECT_TRUE(events.empty()) << "nothing is delivered inside the call";
    // 0.4 s is short of the 0.5 s load delay, and the next 0.2 s step passes it.
    Seconds(0.4);
    EXPECT_TRUE(events.empty()) << "the load takes its delay";
    Seconds(0.2);
    ASSERT_EQ(events, V{"loaded"});
    ASSERT_TRUE(rv->IsLoaded());
    events.clear();

    Seconds(1);
    const float gameTime = Time::time();
    // Shows that game time does advance without an ad. If it stood at 0 throughout, the later
    // check that it stood still would prove nothing.
    ASSERT_GT(gameTime, 0.f);
    rv->Show();
    EXPECT_TRUE(events.empty()) << "the opening is queued too";
    EXPECT_EQ(Time::timeScale(), 0.f) << "a shown full-screen ad stops the game clock at once";
    EXPECT_EQ(pause->seen, V{"pause"});
    EXPECT_FALSE(rv->IsLoaded()) << "a shown video is used up";

    // An ad that never closes is watched for a minute instead. The steps stop 0.1 s before the
    // expected close and then go 0.04 s past it: for a close at 4.5 they look at 4.4 and 4.54, so
    // a close that is early or late is caught.
    const double until = c.closesAfter >= 0 ? c.closesAfter : 60;
    Seconds(until - 0.1);
    EXPECT_TRUE(FullScreenPause::active()) << "still on screen just before the close";
    EXPECT_EQ(Time::time(), gameTime) << "the game clock did not move under the ad";
    Seconds(0.14);

    EXPECT_EQ(events, c.events);
    if (c.closesAfter >= 0) {
        EXPECT_FALSE(FullScreenPause::active());
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(pause->seen, (V{"pause", "resume"}));
        Seconds(0.1);
        // Game time has to move again, which a restored time scale alone would not show.
        EXPECT_GT(Time::time(), gameTime) << "the game runs again after the close";
    } else {
        EXPECT_TRUE(FullScreenPause::active()) << "an ad nobody closes keeps the game paused";
        EXPECT_EQ(pause->seen, V{"pause"});
        // The overlay's button closes it: the close arrives on the next frame.
        EXPECT_TRUE(net.screen().PressButton());
        // The press only queues the close, so a short step is needed before the event is in the
        // list.
        Seconds(0.02);
        EXPECT_EQ(events.back(), "closed");
        EXPECT_EQ(Time::timeScale(), 1.f);
        EXPECT_EQ(pause->seen, (V{"pause", "resume"}));
    }
}

// The times follow from the script in the test. Watching takes the 4 s video plus the 0.5 s close
// delay, 4.5 in all. A skip closes as soon as it is allowed, at 1 s, with no close delay and no
// reward. The viewer who never closes still earns the reward, since the video plays to its end.
INSTANTIATE_TEST_SUITE_P(
    Viewers, RewardedViewerTest,
    ::testing::Values(ViewerCase{"Watched", ViewerAction::Watch, {"opening", "started", "rewarded coins 1", "closed"}, 4.5},
                      ViewerCase{"Skipped", ViewerAction::Skip, {"opening", "started", "closed"}, 1},
                      ViewerCase{"NeverCloses", ViewerAction::NeverClose, {"opening", "started", "rewarded coins 1"}, -1}),
    [](const auto& info) { return std::string(info.param.name); });

class AdNetworkTest : public PlatformFixture {};

TEST_F(AdNetworkTest, ClosingWithTheButtonBeforeTheEndIsASkipAndOnlyOnceSkippable) {
    SimulatedAdNetwork net;
    net.settings().rewarded.loadDelay = 0;
    net.settings().rewarded.videoSeconds = 5;
    net.settings().rewarded.skippableAfter = 2;
    // With a viewer who never closes the ad, only the button can end it, so the close seen below
    // must come from the press.
    net.settings().rewarded.viewer = ViewerAction::NeverClose;
    V events;
    auto rv = Listen(net, events);
    rv->LoadAd(AdLoadOptions{}, "u");
    Seconds(0.02);
    rv->Show();
    Seconds(1);
    EXPECT_FALSE(net.screen().state().buttonEnabled);
    EXPECT_FALSE(net.screen().PressButton()) << "not skippable yet";
    // This brings the video to 2.5 s, past the 2 s skip limit but before its end at 5 s, which
    // leaves 2.5 s on the countdown.
    Seconds(1.5);
    AdScreenState s = net.screen().state();
    EXPECT_TRUE(s.visible && s.buttonEnabled && !s.videoEnded);
    EXPECT_NEAR(s.secondsLeft, 2.5, 0.05);
    EXPECT_TRUE(net.screen().PressButton());
    EXPECT_FALSE(net.screen().PressButton()) << "one press closes it";
    // Steps well past the time the video would have ended, so a reward still pending from before
    // the skip would show up in the list.
    Seconds(10);
    EXPECT_EQ(events, (V{"loaded", "opening", "started", "closed"})) << "no reward after a skip";
}

TEST_F(AdNetworkTest, TheGamesTimeScaleChangeUnderTheAdIsKeptForAfterIt) {
    SimulatedAdNetwork net;
    net.settings().rewarded.loadDelay = 0;
    net.settings().rewarded.videoSeconds = 1;
    net.settings().rewarded.closeDelay = 1;
    auto rv = net.RewardedVideo();
    // The game reacts to the reward (delivered while the ad still shows) by changing speed.
    rv->onRewarded.Subscribe(this, [](AdReward) { Time::setTimeScale(0.5f); });
    rv->LoadAd(AdLoadOptions{}, "u");
    Seconds(0.02);
    rv->Show();
    // The reward comes at 1 s and the close at 2 s. At 1.5 s the game has already asked for 0.5
    // but the scale must still read 0. At 2.5 s the ad is gone and the requested 0.5 applies, not
    // the 1 from before the ad.
    Seconds(1.5);
    EXPECT_EQ(Time::timeScale(), 0.f) << "held at 0 while the ad shows";
    Seconds(1);
    EXPECT_FALSE(FullScreenPause::active());
    EXPECT_EQ(Time::timeScale(), 0.5f);
}

TEST_F(AdNetworkTest, InterstitialLoadsFailsAndShowsOnce) {
    SimulatedAdNetwork net;
    net.settings().interstitial.loadDelay = 0.2;
    net.settings().interstitial.videoSeconds = 1;
    net.settings().interstitial.closeDelay = 0;
    net.settings().interstitial.failMessage = "Internal error";
    net.settings().unitFill["empty-unit"] = false;
    V events;
    // Each handler copies the tag, because the parameter is gone once listen returns, while the
    // list is held by reference.
    auto listen = [&events](const std::shared_ptr<FullScreenAd>& ad, std::string tag) {
        ad->onLoaded.Subscribe(&events, [&events, tag] { events.push_back(tag + " loaded"); });
        ad->onLoadFailed.Subscribe(&events, [&events, tag](std::string m) { events.push_back(tag + " failed: " + m); });
        ad->onOpened.Subscribe(&events, [&events, tag] { events.push_back(tag + " opening"); });
        ad->onDismissed.Subscribe(&events, [&events, tag] { events.push_back(tag + " closed"); });
    };
    auto good = net.CreateInterstitial("good-unit");
    auto empty = net.CreateInterstitial("empty-unit");
    // Uses the same unit as the first ad, whose load succeeds, so its silence below comes from
    // Destroy and not from a failed load.
    auto dropped = net.CreateInterstitial("good-unit");
    listen(good, "good");
    listen(empty, "empty");
    listen(dropped, "dropped");

    good->Show();  // not loaded: nothing happens
    good->LoadAd(AdLoadOptions{});
    empty->LoadAd(AdLoadOptions{});
    dropped->LoadAd(AdLoadOptions{});
    dropped->Destroy();  // a destroyed ad raises nothing, even for a load under way
    // Passes the 0.2 s load delay shared by all three ads. The results arrive in the order of the
    // LoadAd calls.
    Seconds(0.3);
    EXPECT_EQ(events, (V{"good loaded", "empty failed: Internal error"}));
    EXPECT_FALSE(FullScreenPause::active());

    events.clear();
    good->Show();
    EXPECT_FALSE(good->IsLoaded());
    good->Show();  // already on screen and used up
    // Covers the 1 s video with no close delay. A second opening in the list would mean that the
    // repeated Show had taken effect.
    Seconds(1.1);
    EXPECT_EQ(events, (V{"good opening", "good closed"}));
    EXPECT_FALSE(FullScreenPause::active());
}

TEST_F(AdNetworkTest, ASecondFullScreenAdWaitsUntilTheFirstHasClosed) {
    SimulatedAdNetwork net;
    net.settings().interstitial.loadDelay = 0;
    net.settings().interstitial.videoSeconds = 1;
    net.settings().interstitial.closeDelay = 0;
    auto first = net.CreateInterstitial("a");
    auto second = net.CreateInterstitial("b");
    int opened = 0;
    second->onOpened.Subscribe(this, [&opened] { ++opened; });
    first->LoadAd(AdLoadOptions{});
    second->LoadAd(AdLoadOptions{});
    Seconds(0.02);
    first->Show();
    second->Show();
    EXPECT_TRUE(second->IsLoaded()) << "refused while another ad covers the game; still loaded";
    // The first ad has closed by now. The refused Show was not kept for later, so the second ad
    // has to be shown again by the caller.
    Seconds(1.1);
    EXPECT_EQ(FullScreenPause::depth(), 0);
    second->Show();
    Seconds(0.02);
    // Exactly one opening, so the refused Show did not open the ad late. A depth of 1 means that
    // just one ad holds the pause.
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(FullScreenPause::depth(), 1);
}

TEST_F(AdNetworkTest, BannerLoadsShowsAndHidesOnTheOverlay) {
    // The overlay is read without naming a network, so this test uses the shared one from
    // PlatformServices rather than a local object. Settings written through this reference also
    // govern the banners made through ads().
    SimulatedAdNetwork& net = PlatformServices::simulatedAds();
    net.settings().banner.loadDelay = 0.1;
    net.settings().unitFill["no-banner"] = false;
    V events;
    auto banner = PlatformServices::ads().CreateBanner("banner-unit", BannerSize::Smart, BannerPlacement::Bottom);
    auto failing = PlatformServices::ads().CreateBanner("no-banner", BannerSize::Smart, BannerPlacement::Bottom);
    banner->onLoaded.Subscribe(&events, [&events] { events.push_back("loaded"); });
    failing->onLoadFailed.Subscribe(&events, [&events](std::string m) { events.push_back("failed: " + m); });
    banner->LoadAd(AdLoadOptions{});
    failing->LoadAd(AdLoadOptions{});
    EXPECT_FALSE(ServiceOverlay::Current().banner.visible);
    Seconds(0.12);
    EXPECT_EQ(events, (V{"loaded", "failed: No fill"}));
    ServiceOverlayState s = ServiceOverlay::Current();
    // The banner appears once it has loaded, with no call to Show. Hide and Show then switch a
    // loaded banner off and on without another load.
    EXPECT_TRUE(s.banner.visible);
    EXPECT_EQ(s.banner.unitId, "banner-unit");
    EXPECT_EQ(s.banner.position, BannerPlacement::Bottom);

    banner->Hide();
    EXPECT_FALSE(ServiceOverlay::Current().banner.visible);
    banner->Show();
    EXPECT_TRUE(ServiceOverlay::Current().banner.visible);
    banner->Destroy();
    EXPECT_FALSE(ServiceOverlay::Current().banner.visible);
    EXPECT_FALSE(FullScreenPause::active()) << "a banner never pauses the game";
}

TEST_F(AdNetworkTest, EveryCallIsRecordedWithItsArguments) {
    SimulatedAdNetwork net;
    bool started = false;
    net.Initialize([&started] { started = true; });
    auto banner = net.CreateBanner("b-unit", BannerSize::Smart, BannerPlacement::Bottom);
    banner->LoadAd(AdLoadOptions{});
    auto rv = net.RewardedVideo();
    rv->LoadAd(AdLoadOptions{}, "r-unit");
    EXPECT_FALSE(rv->IsLoaded());
    banner->Hide();
    EXPECT_FALSE(started) << "the start completes later";
    // Long enough for the default start delay. The list of calls is compared after this step, so
    // it also shows that callbacks and finished loads add no entries of their own.
    Seconds(0.22);
    EXPECT_TRUE(started);

    // Queries such as IsLoaded are recorded like commands. The exact list must be compared before
    // the RewardedVideo call at the end of the test, which would add another entry.
    EXPECT_EQ(net.calls().operations(), (V{"Initialize", "CreateBanner", "Banner.LoadAd", "RewardedVideo",
                                           "Rewarded.LoadAd", "Rewarded.IsLoaded", "Banner.Hide"}));
    EXPECT_EQ(net.calls().Last("CreateBanner")->args, (V{"b-unit", "smart", "bottom"}));
    EXPECT_EQ(net.calls().Last("Rewarded.LoadAd")->args, V{"r-unit"});
    EXPECT_EQ(net.calls().Count("Banner.LoadAd"), 1);
    EXPECT_EQ(net.RewardedVideo(), rv) << "one shared rewarded-video object";
}

TEST_F(AdNetworkTest, AStartThatNeverCompletesNeverCallsBack) {
    SimulatedAdNetwork net;
    net.settings().startCompletes = false;
    bool started = false;
    net.Initialize([&started] { started = true; });
    // Far longer than a normal start takes, so a callback that was merely slow would have arrived.
    Seconds(30);
    EXPECT_FALSE(started);
}

TEST_F(AdNetworkTest, AShownAdEndsCleanlyWhenTheEngineShutsDown) {
    {
        SimulatedAdNetwork net;
        net.settings().rewarded.loadDelay = 0;
        net.settings().rewarded.viewer = ViewerAction::NeverClose;
        bool closed = false;
        auto rv = net.RewardedVideo();
        rv->onDismissed.Subscribe(this, [&closed] { closed = true; });
        rv->LoadAd(AdLoadOptions{}, "u");
        Seconds(0.02);
        rv->Show();
        // Replaces the engine while the ad is on screen with nobody to close it. The pause must
        // end with it, or the time scale would stay at 0 for whatever runs next. The steps that
        // follow run on the new clock.
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        EXPECT_FALSE(FullScreenPause::active());
        Seconds(10);
        EXPECT_FALSE(closed) << "nothing is delivered after the shutdown";
        EXPECT_EQ(Time::timeScale(), 1.f);
        rv->Show();  // not loaded any more: a no-op, not a crash
    }
    // The ad object outlives its network: calls are ignored.
    std::shared_ptr<RewardVideo> orphan;
    {
        SimulatedAdNetwork net;
        // The shared pointer keeps the ad object alive after its network is destroyed at the end
        // of this block.
        orphan = net.RewardedVideo();
    }
    orphan->LoadAd(AdLoadOptions{}, "u");
    Seconds(1);
    EXPECT_FALSE(orphan->IsLoaded());
}

TEST_F(AdNetworkTest, SettingsFileScriptsTheSimulatorsAndNamesABadField) {
    TempDirectory tmp;
    const auto file = tmp.path() / "services.json";
    {
        // The stream lives in its own block so that the file is flushed and closed before it is
        // loaded. The "special" unit is set to fill although the rewarded script says false, to
        // show that a unit's entry wins over the script.
        std::ofstream out(file);
        out << R"({"ads": {"startDelay": 1, "rewarded": {"viewer": "skip", "fill": false, "failMessage": "none here"},
                           "units": {"special": true}},
                   "videoAds": {"supported": false, "video": {"viewer": "neverClose"}},
                   "gameServices": {"signIn": "neverAnswers", "silentSignIn": "fails",
                                    "leaderboards": {"drift": {"score": 9000, "rank": 2}},
                                    "achievements": {"first_win": true}}})";
    }
    std::string error;
    ASSERT_TRUE(PlatformServices::LoadSettingsFile(file, error)) << error;
    const AdNetworkSettings& ads = PlatformServices::simulatedAds().settings();
    EXPECT_EQ(ads.startDelay, 1);
    EXPECT_EQ(ads.rewarded.viewer, ViewerAction::Skip);
    EXPECT_FALSE(ads.rewarded.fill);
    EXPECT_EQ(ads.rewarded.failMessage, "none here");
    // Compared with a freshly made AdScript rather than a number, so the check still holds if the
    // default changes.
    EXPECT_EQ(ads.rewarded.videoSeconds, AdScript{}.videoSeconds) << "a key left out keeps its default";
    EXPECT_TRUE(PlatformServices::simulatedAds().Fills(ads.rewarded, "special"));
    EXPECT_FALSE(PlatformServices::simulatedVideoAds().settings().supported);
    const GameServicesSettings& gs = PlatformServices::simulatedGameServices().settings();
    EXPECT_EQ(gs.signIn, SignInOutcome::NeverAnswers);
    EXPECT_EQ(gs.silentSignIn, SignInOutcome::Fails);
    EXPECT_EQ(gs.leaderboards.at("drift").score, 9000);
    EXPECT_TRUE(gs.achievements.at("first_win"));

    // Each entry pairs a faulty text with a part of the message it must produce. Field errors
    // carry the dotted path to the key, and the last two cover a wrong top-level type and text
    // that ends too early.
    const std::pair<const char*, const char*> bad[] = {
        {R"({"ads": {"rewarded": {"viewer": "sometimes"}}})", "ads.rewarded.viewer: expected one of"},
        {R"({"ads": {"interstitial": {"loadDelay": "soon"}}})", "ads.interstitial.loadDelay: expected a number"},
        {R"({"ads": {"banner": {"loadDelay": -1}}})", "ads.banner.loadDelay: expected a number of seconds"},
        {R"({"videoAds": {"placment": {}}})", "videoAds.placment: unknown key"},
        {R"({"gameServices": {"leaderboards": {"x": {"score": 1.5}}}})", "gameServices.leaderboards.x.score"},
        {R"([1, 2])", "settings: expected an object"},
        {R"({"ads": )", "not valid JSON"},
    };
    for (const auto& [text, message] : bad) {
        {
            std::ofstream out(file, std::ios::trunc);
            out << text;
        }
        // Cleared so that a message left from the previous entry can't satisfy the checks. The
        // message must name the file as well as the problem.
        error.clear();
        EXPECT_FALSE(PlatformServices::LoadSettingsFile(file, error)) << text;
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
        EXPECT_NE(error.find(message), std::string::npos) << error;
    }
    // Still the value from the good file loaded first, although one of the bad texts aimed at this
    // same field.
    EXPECT_EQ(PlatformServices::simulatedAds().settings().rewarded.viewer, ViewerAction::Skip)
        << "a bad file leaves the script as it was";
    EXPECT_FALSE(PlatformServices::LoadSettingsFile(tmp.path() / "missing.json", error));
}
