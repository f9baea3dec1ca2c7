/*
 * Drives the simulated video ad network through starting, loading, showing and closing, while the
 * fixture's Seconds() makes the time pass. Delays are set in the network's settings before the
 * clock moves, and the checks sit just before or just after the moments those delays add up to.
 * Results arrive through the callback given to Show(); FullScreenPause, the time scale and
 * ServiceOverlay tell what the player meets meanwhile.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FullScreenPause.h"
#include "engine/platform/ServiceOverlay.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace {

class VideoAdNetworkTest : public PlatformFixture {
protected:
    // A started network whose placements are ready 1 s after the start.
    SimulatedVideoAdNetwork& Started() {
        SimulatedVideoAdNetwork& net = PlatformServices::simulatedVideoAds();
        net.settings().startDelay = 0.5;
        net.settings().video.loadDelay = 1;
        net.settings().video.videoSeconds = 3;
        net.settings().video.skippableAfter = 1;
        net.settings().video.closeDelay = 0.5;
        net.Initialize("game-id", false);
        // 0.5 s to start plus 1 s to load is 1.5 s; the extra 0.1 s puts the tests clearly past
        // that moment.
        Seconds(1.6);
        return net;
    }
};

}  // namespace

TEST_F(VideoAdNetworkTest, PlacementsBecomeReadyAfterTheStartAndAgainAfterEachShow) {
    SimulatedVideoAdNetwork& net = PlatformServices::simulatedVideoAds();
    net.settings().startDelay = 0.5;
    net.settings().video.loadDelay = 1;
    net.settings().video.videoSeconds = 1;
    net.settings().video.closeDelay = 0;
    // A placement without fill stays unready even once the load delay has run out.
    net.settings().placementFill["empty"] = false;
    EXPECT_FALSE(net.IsReady("rewardedVideo"));
    net.Initialize("game-id", false);
    EXPECT_FALSE(net.IsInitialized()) << "starting takes its delay";
    Seconds(0.6);
    EXPECT_TRUE(net.IsInitialized());
    EXPECT_FALSE(net.IsReady("rewardedVideo"));
    Seconds(1);
    EXPECT_TRUE(net.IsReady("rewardedVideo"));
    EXPECT_FALSE(net.IsReady("empty"));

    net.Show("rewardedVideo", nullptr);
    EXPECT_FALSE(net.IsReady("rewardedVideo")) << "busy while shown";
    // The video lasts 1 s and closes without delay, so the next load runs from about 1 s to 2 s
    // after the show. This wait ends at 1.1 s, inside the load, and the next one at 2.1 s, after
    // it.
    Seconds(1.1);
    EXPECT_FALSE(FullScreenPause::active());
    EXPECT_FALSE(net.IsReady("rewardedVideo")) << "the next video takes the load delay";
    Seconds(1);
    EXPECT_TRUE(net.IsReady("rewardedVideo"));
    EXPECT_EQ(net.calls().Last("Initialize")->args, (std::vector<std::string>{"game-id", "live"}));
}

TEST_F(VideoAdNetworkTest, TheResultFollowsTheViewer) {
    struct Case {
        ViewerAction viewer;
        // Empty when no result may have arrived by then.
        std::optional<ShowResult> result;
        double after;  // seconds from the show
    };
    // Watch takes 3 s of video plus the 0.5 s close delay. Skip ends at 1 s, as soon as skipping
    // is allowed, with no close delay added. NeverClose still has no result after a minute.
    const Case cases[] = {
        {ViewerAction::Watch, ShowResult::Finished, 3.5},
        {ViewerAction::Skip, ShowResult::Skipped, 1},
        {ViewerAction::NeverClose, std::nullopt, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.viewer));
        PlatformServices::ResetForTests();
        SimulatedVideoAdNetwork& net = Started();
        net.settings().video.viewer = c.viewer;
        std::optional<ShowResult> result;
        ASSERT_TRUE(net.IsReady("rewardedVideo"));
        net.Show("rewardedVideo", [&result](ShowResult r) { result = r; });
        // The show stops game time, yet the waits below still bring it to its end, so the ad must
        // not be timed by scaled time.
        EXPECT_EQ(Time::timeScale(), 0.f);
        ServiceOverlayState overlay = ServiceOverlay::Current();
        EXPECT_TRUE(overlay.adScreen.visible);
        EXPECT_EQ(overlay.adScreen.kind, AdScreenKind::Video);
        EXPECT_EQ(overlay.adScreen.unitId, "rewardedVideo");
        EXPECT_EQ(overlay.adButtonText(), "Skip");
        // Stops 0.1 s short of the expected moment, then goes 0.04 s past it: for Watch that is
        // 3.4 s and then 3.54 s.
        Seconds(c.after - 0.1);
        EXPECT_FALSE(result.has_value()) << "no result before the close";
        Seconds(0.14);
        EXPECT_EQ(result, c.result);
        // The pause lasts exactly as long as the result is outstanding.
        EXPECT_EQ(FullScreenPause::active(), !c.result.has_value());
        if (!c.result) {
            EXPECT_EQ(ServiceOverlay::Current().adButtonText(), "Close") << "the video has ended";
            EXPECT_TRUE(ServiceOverlay::PressAdButton());
            Seconds(0.02);
            EXPECT_EQ(result, ShowResult::Finished) << "closed after the end: finished";
            EXPECT_FALSE(FullScreenPause::active());
        }
    }
}

TEST_F(VideoAdNetworkTest, ShowsThatCannotHappenFailLater) {
    SimulatedVideoAdNetwork& net = PlatformServices::simulatedVideoAds();
    std::vector<ShowResult> results;
    auto record = [&results](ShowResult r) { results.push_back(r); };
    net.Show("rewardedVideo", record);  // not started
    EXPECT_TRUE(results.empty()) << "even a failure is delivered later";
    Seconds(0.02);
    // Comparing the whole list also proves that the callback ran once.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});

    // This sets up the same object that net refers to, so net stays in use below.
    Started();
    net.settings().showFails = true;
    net.Show("rewardedVideo", record);
    Seconds(0.02);
    EXPECT_EQ(results.back(), ShowResult::Failed);
    EXPECT_FALSE(FullScreenPause::active());

    net.settings().supported = false;
    PlatformServices::ResetForTests();
    SimulatedVideoAdNetwork& unsupported = PlatformServices::simulatedVideoAds();
    unsupported.settings().supported = false;
    unsupported.Initialize("game-id", false);
    Seconds(5);
    EXPECT_FALSE(unsupported.IsSupported());
    EXPECT_FALSE(unsupported.IsInitialized());
}
