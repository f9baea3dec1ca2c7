// The opening routine against a real loopback game server: the daily-reward question and its
// window, the bounded wait for the advertising start-up, and the menu load's label.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "foundation/Custom.h"
#include "frontend/IntroLoading.h"
#include "race/GameManager.h"
#include "services/Analytics.h"
#include "services/AnalyticsSettings.h"
#include "services/GameAds.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"
#include "tests/services/AnalyticsFixture.h"
#include "tests/support/LoopbackGameServer.h"

namespace {
constexpr const char* kDaily = IntroLoading::kDailyRewardsPath;

class IntroLoadingTest : public EngineFixture {
protected:
    LoopbackGameServer server;
    TestDataDirectory data;
    GameManager* gm = nullptr;
    int menuLoads = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        HttpClient::InstallEngineHook();
        HttpClient::SetBaseUrl(server.baseUrl());
        AnalyticsSettings::Set({server.baseUrl(), "UA-1-1"});
        gm = CreateManagerWithShippedContent();
        // After the content's scenes: the menu here only counts its loads.
        SceneManager::Register("Menu", 1, [this](Scene&) { ++menuLoads; });
        // Three configured rewards, so a player who claimed fewer has one to come.
        gm->dailyRewardsDB()->dailyRewards.assign(3, DailyReward{});
        GameObject::Create(Analytics::mName)->AddComponent<Analytics>();
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
        HttpClient::SetBaseUrl("");
        AnalyticsSettings::Forget();
    }
    IntroLoading* Start(GameObject* window = nullptr) {
        auto* intro = GameObject::Create("IntroLoading")->AddComponent<IntroLoading>();
        intro->dailyRewardsUI = window;
        return intro;
    }
    /// Steps frames (sleeping a little for the server) until `done` or a wall-time limit.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Engine::Get().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Runs one whole opening to the menu; false when it stalls.
    bool RunOpening(GameObject* window = nullptr) {
        const int loads = menuLoads;
        IntroLoading* intro = Start(window);
        const bool ok = RunUntil([&] { return menuLoads > loads; });
        if (!ok) ADD_FAILURE() << "stalled at stage " << static_cast<int>(intro->stage());
        Frames(3);  // the menu built is activated a frame later and replaces this scene
        return ok;
    }
};
}  // namespace

TEST(IntroLoadingReply, DecidesWhetherARewardIsDue) {
    const struct {
        const char* body;
        int claimed;
        int64_t lastClaim;
        bool due;
    } cases[] = {
        {"NOT_CLAIMED", 0, 0, true},
        {"NOT_CLAIMED", 1, 0, false},           // claimed before: the server's word is not enough
        {"NOT_CLAIMED", 0, 1700000000, false},  // a claim time without a day count
        {R"({"d":1})", 1, 1700000000, true},
        {R"({"d":2})", 1, 1700000000, false},  // the server counts another day than the profile
        {R"({"d":3})", 3, 1700000000, false},  // every configured reward claimed
        {R"({"d":-1})", 0, 0, false},
        {R"({"d":1.0})", 1, 1700000000, false},  // not an integer
        {R"({"d":1.5})", 1, 1700000000, false},
        {R"({"d":"1"})", 1, 1700000000, false},
        {R"({"d":null})", 0, 0, false},
        {R"({"next":1700072000})", 1, 1700000000, false},
        {R"([1])", 1, 0, false},
        {"not json", 0, 0, false},
        {"", 0, 0, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IntroLoading::RewardDue(c.body, c.claimed, c.lastClaim, 3), c.due) << c.body << " claimed " << c.claimed;
}

TEST(IntroLoadingLabel, PercentageNeverGoesDownAndWaitsAbove85) {
    int oran = 0;
    const struct {
        float progress;
        const char* text;
    } frames[] = {
        {-0.5f, "Loading....  %0"}, {0.101f, "Loading....  %11"}, {0.05f, "Loading....  %11"},
        {0.85f, "Loading....  %85"}, {0.851f, "Please Wait..."},   {0.3f, "Loading....  %86"},
        {1.7f, "Please Wait..."},
    };
    for (const auto& f : frames) EXPECT_EQ(IntroLoading::LoadingText(f.progress, oran), f.text) << f.progress;
    EXPECT_EQ(oran, 100);
}

// Who is asked: nobody when every reward is claimed or the last claim is under 20 hours old.
TEST_F(IntroLoadingTest, AsksTheServerOnlyWhenARewardCanBeDue) {
    const int64_t now = Custom::UtcTimestampNow();
    const struct {
        int claimed;
        int64_t lastClaim;
        bool asked;
    } cases[] = {
        {3, now - 100000, false},
        {1, now - 71990, false},
        {1, now - 72010, true},
        {0, 0, true},
    };
    for (const auto& c : cases) {
        server.ClearScripts();
        const size_t before = server.RequestsTo(kDaily).size();
        gm->dailyRewardsClaimedDay = static_cast<uint8_t>(c.claimed);
        gm->dailyRewardsLastClaimTime = c.lastClaim;
        ASSERT_TRUE(RunOpening()) << c.claimed;
        EXPECT_EQ(server.RequestsTo(kDaily).size() - before, c.asked ? 1u : 0u) << c.claimed << " " << c.lastClaim;
    }
    const auto sent = server.RequestsTo(kDaily).back();
    EXPECT_EQ(sent.method, "POST");
    EXPECT_EQ(sent.Field("d"), Device::deviceUniqueIdentifier());
    EXPECT_EQ(sent.Field("v"), gm->appVersion());
    EXPECT_EQ(sent.Field("bundle"), gm->bundle());
}

// A due reward shows the window; the opening waits while it is open and loads the menu after.
TEST_F(IntroLoadingTest, WaitsWhileTheRewardWindowIsOpen) {
    gm->dailyRewardsClaimedDay = 0;
    gm->dailyRewardsLastClaimTime = 0;
    GameObject* window = GameObject::Create("DailyRewards");
    window->SetActive(false);
    IntroLoading* intro = Start(window);
    ASSERT_TRUE(RunUntil([&] { return window->activeSelf(); })) << "the window did not open";
    Frames(120);
    EXPECT_EQ(intro->stage(), IntroLoading::Stage::RewardWindow);
    EXPECT_EQ(menuLoads, 0);
    window->SetActive(false);  // the player closed it
    ASSERT_TRUE(RunUntil([&] { return menuLoads == 1; }));
}

// Replies that mean no reward, a failed request, and a due reward with no window to show it:
// the opening goes on to the menu without showing anything.
TEST_F(IntroLoadingTest, NoRewardOrNoWindowNeverHoldsTheOpening) {
    gm->dailyRewardsClaimedDay = 1;
    gm->dailyRewardsLastClaimTime = Custom::UtcTimestampNow() - 80000;
    const LoopbackReply replies[] = {LoopbackReply::WithBody(R"({"d":1.0})"), LoopbackReply::Status500(),
                                     LoopbackReply::EmptyBody(), LoopbackReply::WithBody("NOT_CLAIMED"),
                                     LoopbackReply::WithBody(R"({"d":1})")};
    for (size_t i = 0; i < std::size(replies); ++i) {
        server.ScriptReply(kDaily, replies[i]);
        const bool last = i + 1 == std::size(replies);  // due, but this opening has no window
        GameObject* window = GameObject::Create("DailyRewards");
        window->SetActive(false);
        DontDestroyOnLoad(window);
        ASSERT_TRUE(RunOpening(last ? nullptr : window)) << i;
        EXPECT_FALSE(window->activeSelf()) << i;
        GameObject::DestroyImmediate(window);
    }
    EXPECT_EQ(server.RequestsTo(kDaily).size(), std::size(replies));
}

// The device id goes out only over https or to this machine.
TEST_F(IntroLoadingTest, PlainHttpToAnotherHostIsNotAsked) {
    HttpClient::SetBaseUrl("http://192.0.2.1:9");
    gm->dailyRewardsClaimedDay = 0;
    gm->dailyRewardsLastClaimTime = 0;
    LogLines log;
    ASSERT_TRUE(RunOpening());
    // Only the analytics hits to the loopback server were sent, and they end quickly.
    EXPECT_TRUE(RunUntil([] { return HttpClient::Main().activeCount() == 0; }, 3));
    EXPECT_EQ(log.Count("daily rewards: the game server is neither https nor on this machine"), 1);
}

// An advertising start-up that never answers holds the opening 10 seconds, not more.
TEST_F(IntroLoadingTest, AdsStartUpWaitIsBounded) {
    server.ScriptReply("/Ads/ad_list.php", LoopbackReply::NoAnswer(), -1);
    gm->dailyRewardsClaimedDay = 3;  // no reward question
    GameAds* ads = GameObject::Create(GameAds::mName)->AddComponent<GameAds>();
    IntroLoading* intro = Start();
    ASSERT_TRUE(RunUntil([&] { return ads->isInitializing; }));
    const float started = Time::unscaledTime();
    ASSERT_TRUE(RunUntil([&] { return intro->stage() != IntroLoading::Stage::StartingAds; }, 10));
    const float waited = Time::unscaledTime() - started;
    EXPECT_TRUE(ads->isInitializing);
    EXPECT_GT(waited, IntroLoading::kAdsStartWait - 0.2f);
    EXPECT_LT(waited, IntroLoading::kAdsStartWait + 0.2f);
    ASSERT_TRUE(RunUntil([&] { return menuLoads == 1; }));
    server.Stop();
}
