// Asking for a rewarded video after a real start-up: the walk along the slot's network list,
// who hears the outcome, readiness across slots, and the race's slot entry points.
#include <optional>
#include <string>
#include <vector>

#include "services/RewardedResponse.h"
#include "tests/services/GameAdsFixture.h"

namespace {

using Names = std::vector<std::string>;
using ojson = nlohmann::ordered_json;
using Type = GameAds::RewardedType;

// Drives rewarded-video requests through a started ads manager and checks which network answers,
// when, and to whom. Start scripts both simulated networks and brings the manager up; a test then
// makes a request, runs frames until a listener has its answer, and compares the networks'
// recorded calls with the expected walk. A ready video placement answers inside the request call,
// a first-network load answers some frames later, and a miss on either moves on to the next name
// in the list. The listener and the first network's video object are shared by the slots, so a
// newer request changes what an older one hears.
class GameAdsRewardedRequestTest : public GameAdsFixture {
protected:
    // The outcomes one listener heard.
    struct Heard {
        // Kept as a list and not as a flag, so that a second answer to the same request shows up
        // in the comparisons.
        std::vector<bool> outcomes;
        // The returned function holds this object's address, so a Heard must stay in scope and in
        // place for as long as a load can still arrive.
        std::function<void(bool)> Listener() {
            return [this](bool loaded) { outcomes.push_back(loaded); };
        }
    };

    // Starts up with the rewarded lists of `config`; the first network loads in 0.2 s (10
    // frames), the video network's placements are ready as soon as it has started.
    GameAds* Start(const ojson& config) {
        // Sets timings only. Fill and viewer stay as the test left them, so a test may script a
        // network without fill before it calls Start.
        server.SetAdConfig(config);
        first().settings().startDelay = 0;
        first().settings().rewarded.loadDelay = 0.2;
        // Both networks get the same short video: 0.3 s long, skippable from 0.1 s, with a close
        // delay of 0.05 s. At 0.02 s a frame, a full show is over after about 18 frames.
        for (AdScript* s : {&first().settings().rewarded, &video().settings().video}) {
            s->videoSeconds = 0.3;
            s->skippableAfter = 0.1;
            s->closeDelay = 0.05;
        }
        video().settings().startDelay = 0;
        video().settings().video.loadDelay = 0;
        GameAds* ads = MakeAds();
        StartUp(*ads);
        EXPECT_TRUE(ads->isInitialized);
        Frames(2);
        return ads;
    }
    // Read from the network's call record, so a request that the video network answers leaves the
    // number as it was.
    static int Loads() { return first().calls().Count("Rewarded.LoadAd"); }
};

// Both refusals come inside the request call, which is why no frame runs between a request and its
// checks.
TEST_F(GameAdsRewardedRequestTest, WithoutAStartUpOrAListTheAnswerIsNoAtOnce) {
    int answers = 0;
    bool answer = true;
    auto listener = [&](bool loaded) {
        ++answers;
        answer = loaded;
    };
    GameAds::RequestRewarded(GameAds::RewardedSlot::FreeCoins, listener);  // no manager
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(answer);

    // A manager whose start-up has not finished forgets the network it had.
    server.ScriptReply(kAdList, LoopbackReply::NoAnswer());
    GameAds* ads = MakeAds();
    ads->Initialize();
    // Put there by hand so that the check below can tell a request that clears the record from one
    // that leaves it alone.
    ads->RewardedReadyNetwork = GameAds::VIDEO_NETWORK;
    // The first refusal left false here; without this reset the second check would pass on the old
    // value.
    answer = true;
    ads->RequestRewardedVideo(Type::GameOver, listener);
    EXPECT_EQ(answers, 2);
    EXPECT_FALSE(answer);
    EXPECT_EQ(ads->RewardedReadyNetwork, "");
    ads->RequestRewardedVideo(Type::GameOver, nullptr);  // no listener: nothing to call
    EXPECT_EQ(Loads(), 0);
}

// The new request takes over the listener even though its own list is empty. The GameOver load is
// already running at that point and is not called back, so it ends with its result recorded but
// not announced.
TEST_F(GameAdsRewardedRequestTest, AnEmptySlotListAnswersNoAndDropsTheEarlierListener) {
    GameAds* ads = Start(ojson{{"game_over_rewarded", {"admob"}}, {"free_rewarded", ojson::array()}});
    Heard earlier, later;
    ads->RequestRewardedVideo(Type::GameOver, earlier.Listener());
    ads->RequestRewardedVideo(Type::Free, later.Listener());
    EXPECT_EQ(later.outcomes, std::vector<bool>{false}) << "at once";
    EXPECT_EQ(ads->currentRewardedType, Type::Free);
    Frames(30);  // the earlier walk's load arrives with nobody listening
    EXPECT_TRUE(earlier.outcomes.empty());
    EXPECT_EQ(later.outcomes.size(), 1u);
    EXPECT_EQ(ads->RewardedReadyNetwork, "admob") << "the video loaded all the same";
}

// Each row: the slot's list, which networks fill, the outcome, whether it came at once, the
// network recorded as ready and the first-network units loaded along the way.
TEST_F(GameAdsRewardedRequestTest, TheWalkTakesTheFirstNetworkOfTheListWithAVideo) {
    // atOnce is true where the head of the list settles the matter without a load: a ready video
    // placement or an unknown name. An unknown name is not skipped: with admob, house, videoads
    // and a failed first load the outcome is false, although the video network has a video to
    // offer.
    struct Row {
        const char* what;
        Names list;
        bool firstFills, videoFills;
        bool outcome, atOnce;
        const char* readyNetwork;
        int loads;
    };
    const std::vector<Row> rows = {
        {"the first network loads", {"admob"}, true, true, true, false, "admob", 1},
        {"the first network has no fill", {"admob"}, false, true, false, false, "", 1},
        {"a ready video network answers at once", {"videoads", "admob"}, true, true, true, true, "videoads", 0},
        {"an unready video network passes to the next", {"videoads", "admob"}, true, false, true, false, "admob", 1},
        {"a failed load passes to the video network", {"admob", "videoads"}, false, true, true, false, "videoads", 1},
        {"nothing anywhere", {"admob", "videoads"}, false, false, false, false, "", 1},
        {"an unknown name ends the walk", {"house", "admob"}, true, true, false, true, "", 0},
        {"an unknown name after a failed load", {"admob", "house", "videoads"}, false, true, false, false, "", 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // gtest calls SetUp and TearDown once around the whole test, so the loop repeats them for
        // each row. The load and log counts below are compared with one row's numbers and need
        // that fresh start.
        SetUp();
        first().settings().rewarded.fill = row.firstFills;
        video().settings().video.fill = row.videoFills;
        AdsLog log;
        GameAds* ads = Start(ojson{{"arena_rewarded", row.list}, {"interstitial", {"admob"}}});
        Heard heard;
        ads->RequestRewardedVideo(Type::Arena, heard.Listener());
        // Checked before any frame runs, which separates an answer given inside the call from one
        // that waited for a load.
        EXPECT_EQ(heard.outcomes.size(), row.atOnce ? 1u : 0u);
        ASSERT_TRUE(RunUntil([&] { return !heard.outcomes.empty(); }));
        // Runs on past the first answer, so that a late second one would break the exact
        // comparison below.
        Frames(30);
        EXPECT_EQ(heard.outcomes, std::vector<bool>{row.outcome}) << "told once";
        EXPECT_EQ(ads->RewardedReadyNetwork, row.readyNetwork);
        // Continue is the slot of Type::Arena, so the static query has to agree with the answer
        // that the request gave.
        EXPECT_EQ(GameAds::RewardedReady(GameAds::RewardedSlot::Continue), row.outcome);
        EXPECT_EQ(Loads(), row.loads);
        if (row.loads > 0) {
            EXPECT_EQ(first().calls().Last("Rewarded.LoadAd")->args, Names{"unit/rewarded-arena"});
        }
        // loads is 0 or 1 and so doubles as the expected number of log lines. In the row with a
        // ready video network firstFills is true but loads is 0: no load ran, and neither line is
        // expected.
        EXPECT_EQ(log.Count("ADMOB_RewardedLoaded() rewarded cekildi."), row.firstFills && row.loads ? 1 : 0);
        EXPECT_EQ(log.Count("ADMOB_RewardedLoadFailed video cekilemedi, sebep : No fill"), row.firstFills ? 0 : row.loads);
        // A walk that ends early must not leave names behind: house stops the list house, admob
        // before admob is tried, and the queue still has to be empty.
        EXPECT_TRUE(ads->rewardedQueue.empty());
        TearDown();
    }
}

// One request reveals both names of a slot: the placement is asked first, and after its miss the
// unit is loaded within the same call.
TEST_F(GameAdsRewardedRequestTest, EachSlotWalksItsOwnListWithItsOwnUnitAndPlacement) {
    struct Row {
        GameAds::RewardedSlot slot;
        Type type;
        const char* unit;
        const char* placement;
    };
    const Row rows[] = {
        {GameAds::RewardedSlot::FreeCoins, Type::Free, "unit/rewarded-free", "rewardedVideoFree"},
        {GameAds::RewardedSlot::GameOver, Type::GameOver, "unit/rewarded-gameover", "rewardedVideo"},
        {GameAds::RewardedSlot::Continue, Type::Arena, "unit/rewarded-arena", "rewardedVideoArena"},
    };
    GameAds* ads = Start(ojson{{"free_rewarded", {"videoads", "admob"}},
                               {"game_over_rewarded", {"videoads", "admob"}},
                               {"arena_rewarded", {"videoads", "admob"}}});
    for (const Row& row : rows) {
        SCOPED_TRACE(row.unit);
        // Only this slot's placement is empty, so its walk goes on to the first network.
        video().settings().placementFill = {{row.placement, false}};
        // The counters are static and indexed by the slot's number. They can carry counts from
        // earlier requests, so the test compares with the value read just before and not with 1.
        const int requests = GameAds::rewardedRequests[static_cast<int>(row.slot)];
        Heard heard;
        GameAds::RequestRewarded(row.slot, heard.Listener());
        EXPECT_EQ(GameAds::rewardedRequests[static_cast<int>(row.slot)], requests + 1);
        EXPECT_EQ(ads->currentRewardedType, row.type);
        EXPECT_TRUE(heard.outcomes.empty());
        EXPECT_EQ(video().calls().Last("IsReady")->args, Names{row.placement});
        EXPECT_EQ(first().calls().Last("Rewarded.LoadAd")->args, Names{row.unit});
        // Waiting for the load also keeps the slots apart: a load still running would be heard by
        // the next slot's listener.
        ASSERT_TRUE(RunUntil([&] { return !heard.outcomes.empty(); }));
        EXPECT_EQ(heard.outcomes, std::vector<bool>{true});
    }
    // In testing mode the sample unit takes the place of the slot's own. The GameOver placement is
    // emptied so that the walk gets as far as the first network.
    ads->isTesting = true;
    video().settings().placementFill = {{"rewardedVideo", false}};
    ads->RequestRewardedVideo(Type::GameOver, nullptr);
    EXPECT_EQ(first().calls().Last("Rewarded.LoadAd")->args, Names{AdNetwork::SampleRewardedUnit});
}

TEST_F(GameAdsRewardedRequestTest, ANewerRequestTakesOverTheWalkAndHearsTheLateLoad) {
    GameAds* ads = Start(ojson{{"game_over_rewarded", {"admob"}}, {"arena_rewarded", {"videoads", "admob"}}});
    video().settings().placementFill = {{"rewardedVideoArena", false}};
    Heard older, newer;
    GameAds::RequestRewarded(GameAds::RewardedSlot::GameOver, older.Listener());
    Frames(5);  // half-way through the load
    GameAds::RequestRewarded(GameAds::RewardedSlot::Continue, newer.Listener());
    // The second load is asked for although the first has five of its ten frames still to go.
    EXPECT_EQ(Loads(), 2);
    EXPECT_EQ(first().calls().Last("Rewarded.LoadAd")->args, Names{"unit/rewarded-arena"});
    ASSERT_TRUE(RunUntil([&] { return !newer.outcomes.empty(); }));
    // Long enough for both loads to end; the newer listener must still have heard one answer only.
    Frames(30);
    EXPECT_TRUE(older.outcomes.empty()) << "the replaced listener hears nothing";
    EXPECT_EQ(newer.outcomes, std::vector<bool>{true});

    // The shared object serves every slot while it holds a video, whatever slot it was for.
    for (auto slot : {GameAds::RewardedSlot::FreeCoins, GameAds::RewardedSlot::GameOver, GameAds::RewardedSlot::Continue})
        EXPECT_TRUE(GameAds::RewardedReady(slot));

    // A first-network failure that comes after a newer request is answered by the newer walk.
    first().settings().rewarded.fill = false;
    // This time the overtaking request finishes first. The placements are filled again before it
    // is made, so the video network answers inside the call, three frames into the ten-frame load.
    // The failure that follows finds that walk already over, and may neither call a listener nor
    // clear the recorded network.
    Heard failing, replacing;
    ads->RequestRewardedVideo(Type::GameOver, failing.Listener());
    Frames(3);
    video().settings().placementFill.clear();
    ads->RequestRewardedVideo(Type::Arena, replacing.Listener());
    EXPECT_EQ(replacing.outcomes, std::vector<bool>{true}) << "the video network was ready";
    Frames(30);
    EXPECT_TRUE(failing.outcomes.empty());
    EXPECT_EQ(replacing.outcomes.size(), 1u);
    EXPECT_EQ(ads->RewardedReadyNetwork, "videoads");
}

// The next request is made while the previous answer is still being given, so the manager must
// cope with its listener and walk being replaced during that call.
TEST_F(GameAdsRewardedRequestTest, AListenerMayAskAgainFromItsOwnAnswer) {
    GameAds* ads = Start(ojson{{"free_rewarded", {"admob"}}});
    first().settings().rewarded.fill = false;
    std::vector<bool> answers;
    // Refers to itself by reference, so it has to live until the last load has answered. With 1
    // and 2 answers it asks again, with 3 it stops: one request from the test and two from here
    // make the three loads counted at the end.
    std::function<void(bool)> retry = [&](bool loaded) {
        answers.push_back(loaded);
        if (answers.size() < 3) ads->RequestRewardedVideo(Type::Free, retry);
    };
    ads->RequestRewardedVideo(Type::Free, retry);
    ASSERT_TRUE(RunUntil([&] { return answers.size() == 3; }));
    Frames(30);
    EXPECT_EQ(answers, (std::vector<bool>{false, false, false}));
    EXPECT_EQ(Loads(), 3);
}

// A video watched, skipped, failed or never closed, from the request to the outcome, and what
// is ready afterwards.
TEST_F(GameAdsRewardedRequestTest, RequestThenShowThroughEachNetwork) {
    // The networks differ when the viewer never closes the video: the first network still reports
    // Completed, while the video network reports nothing, which the empty optional stands for.
    struct Row {
        const char* network;
        ViewerAction viewer;
        std::optional<RewardedResponse> outcome;  // none: the caller is never told
        bool readyAfter;
    };
    const std::vector<Row> rows = {
        {"admob", ViewerAction::Watch, RewardedResponse::Completed, false},
        {"admob", ViewerAction::Skip, RewardedResponse::Skipped, false},
        {"admob", ViewerAction::NeverClose, RewardedResponse::Completed, false},
        {"videoads", ViewerAction::Watch, RewardedResponse::Completed, false},
        {"videoads", ViewerAction::Skip, RewardedResponse::Skipped, false},
        {"videoads", ViewerAction::NeverClose, std::nullopt, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.network) + " viewer " + std::to_string(static_cast<int>(row.viewer)));
        SetUp();
        first().settings().rewarded.viewer = row.viewer;
        video().settings().video.viewer = row.viewer;
        video().settings().video.loadDelay = 0;
        GameAds* ads = Start(ojson{{"free_rewarded", {row.network}}});
        Heard heard;
        GameAds::RequestRewarded(GameAds::RewardedSlot::FreeCoins, heard.Listener());
        // Serves both networks: videoads has answered by now and the wait ends at once, while
        // admob needs the ten frames of its load.
        ASSERT_TRUE(RunUntil([&] { return !heard.outcomes.empty(); }));
        ASSERT_EQ(heard.outcomes, std::vector<bool>{true});

        int told = 0;
        std::string network;
        // A starting value that no row expects, so a callback that was never called cannot pass
        // for a right answer.
        RewardedResponse response = RewardedResponse::NoActiveNetwork;
        GameAds::ShowRewardedVideo(GameAds::RewardedSlot::FreeCoins, [&](const std::string& n, RewardedResponse r) {
            ++told;
            network = n;
            response = r;
        });
        Frames(100);  // two seconds: well past the end of the video
        if (row.outcome) {
            EXPECT_EQ(told, 1);
            EXPECT_EQ(network, row.network);
            EXPECT_EQ(response, *row.outcome);
        } else {
            EXPECT_EQ(told, 0);
        }
        // Readiness is judged only for a video that was closed; one left open is outside this
        // check.
        if (row.viewer != ViewerAction::NeverClose) {
            EXPECT_EQ(GameAds::RewardedReady(GameAds::RewardedSlot::FreeCoins), row.readyAfter) << "the video is used up";
        }
        // A second show with nothing ready answers at once.
        if (row.viewer != ViewerAction::NeverClose && std::string(row.network) == "admob") {
            // The first show left 1 here. From zero, the count stands for the second callback
            // alone, which has to come before another frame runs.
            told = 0;
            GameAds::ShowRewardedVideo(GameAds::RewardedSlot::FreeCoins, [&](const std::string& n, RewardedResponse r) {
                ++told;
                network = n;
                response = r;
            });
            EXPECT_EQ(told, 1);
            EXPECT_EQ(network, "");
            EXPECT_EQ(response, RewardedResponse::RewardedNotReady);
        }
        (void)ads;
        TearDown();
    }
}

}  // namespace
