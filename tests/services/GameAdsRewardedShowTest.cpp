// Showing a rewarded video after a real start-up: how each network's outcome reaches the
// caller's callback, and what happens when nothing is ready or nobody listens.
#include <string>
#include <vector>

#include "services/RewardedResponse.h"
#include "tests/services/GameAdsFixture.h"

namespace {

using ojson = nlohmann::ordered_json;

// Shows rewarded videos on a started manager and checks what the caller's callback receives. Ready
// scripts both networks, starts the manager and puts a video in place without a request; the test
// then shows the Continue slot and reads the Outcome that Into fills. A report comes when the
// video ends, or inside the show call when nothing is ready, so the tests look at the call count
// both before and after running frames.
class GameAdsRewardedShowTest : public GameAdsFixture {
protected:
    struct Outcome {
        int calls = 0;
        std::string network;
        RewardedResponse response = RewardedResponse::NoActiveNetwork;
    };
    // The callback keeps a reference to the outcome, which must therefore outlive the frames in
    // which the show can still report.
    GameAds::RewardedCallback Into(Outcome& o) {
        return [&o](const std::string& network, RewardedResponse r) {
            ++o.calls;
            o.network = network;
            o.response = r;
        };
    }
    // Started with the arena's slot on the named network, a video of that slot ready.
    GameAds* Ready(const std::string& network) {
        server.SetAdConfig(ojson{{"arena_rewarded", ojson::array({network})}});
        for (AdScript* s : {&first().settings().rewarded, &video().settings().video}) {
            s->loadDelay = 0;
            s->videoSeconds = 0.3;
            s->skippableAfter = 0.1;
            s->closeDelay = 0.05;
        }
        video().settings().startDelay = 0;
        GameAds* ads = MakeAds();
        StartUp(*ads);
        // Two routes to the same state. The first network loads through the shared object, whose
        // loaded handler records its name; for the video network the name is recorded by hand, and
        // readiness then depends on its placement.
        if (network == GameAds::FIRST_NETWORK)
            ads->FirstNetworkRewardedInstance()->LoadAd(AdLoadOptions{}, ads->GetFirstNetworkRewardedUnit(GameAds::RewardedType::Arena));
        else
            ads->RewardedReadyNetwork = GameAds::VIDEO_NETWORK;
        EXPECT_TRUE(RunUntil([] { return GameAds::RewardedReady(GameAds::RewardedSlot::Continue); }));
        return ads;
    }
};

TEST_F(GameAdsRewardedShowTest, EachNetworksOutcomeReachesTheCallbackOnce) {
    struct Row {
        const char* network;
        ViewerAction viewer;
        bool showFails;
        RewardedResponse expected;
    } rows[] = {
        {"admob", ViewerAction::Watch, false, RewardedResponse::Completed},
        {"admob", ViewerAction::Skip, false, RewardedResponse::Skipped},
        {"videoads", ViewerAction::Watch, false, RewardedResponse::Completed},
        {"videoads", ViewerAction::Skip, false, RewardedResponse::Skipped},
        {"videoads", ViewerAction::Watch, true, RewardedResponse::Failed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.network) + " " + std::to_string(static_cast<int>(row.expected)));
        // gtest has already run SetUp, so each row closes the open state before it builds its own,
        // and the last row's state is left for gtest to tear down.
        TearDown();
        SetUp();
        first().settings().rewarded.viewer = row.viewer;
        video().settings().video.viewer = row.viewer;
        video().settings().showFails = row.showFails;
        GameAds* ads = Ready(row.network);
        Outcome o;
        GameAds::ShowRewardedVideo(GameAds::RewardedSlot::Continue, Into(o));
        EXPECT_EQ(ads->currentRewardedType, GameAds::RewardedType::Arena);
        // Holds for the row with a failing show too: Failed is not reported inside the call.
        EXPECT_EQ(o.calls, 0) << "the outcome comes when the video ends";
        ASSERT_TRUE(RunUntil([&] { return o.calls > 0; }));
        Frames(50);
        EXPECT_EQ(o.calls, 1);
        EXPECT_EQ(o.network, row.network);
        EXPECT_EQ(o.response, row.expected);
    }
}

TEST_F(GameAdsRewardedShowTest, NotReadyAnswersAtOnceAndNoCallbackShowsNothing) {
    Outcome o;
    GameAds::ShowRewardedVideo(GameAds::RewardedSlot::Continue, Into(o));  // no manager
    EXPECT_EQ(o.calls, 1);
    EXPECT_EQ(o.response, RewardedResponse::RewardedNotReady);

    GameAds* ads = Ready(GameAds::VIDEO_NETWORK);
    // The recorded network is still videoads, but its arena placement is now empty: the name alone
    // does not make the slot ready.
    video().settings().placementFill = {{ads->videoNetworkRewardedArenaPlacement, false}};
    o = {};
    GameAds::ShowRewardedVideo(GameAds::RewardedSlot::Continue, Into(o));
    EXPECT_EQ(o.calls, 1) << "at once";
    EXPECT_EQ(o.network, "");
    EXPECT_EQ(o.response, RewardedResponse::RewardedNotReady);

    video().settings().placementFill.clear();
    // Rules out an empty placement as the reason for the missing Show call, so that only the null
    // callback can explain it.
    ASSERT_TRUE(GameAds::RewardedReady(GameAds::RewardedSlot::Continue));
    GameAds::ShowRewardedVideo(GameAds::RewardedSlot::Continue, nullptr);
    Frames(50);
    EXPECT_EQ(video().calls().Count("Show"), 0);
}
}  // namespace
