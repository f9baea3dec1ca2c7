// Waiting for the game server must not lengthen frames: the advertising start-up, a rewarded
// load and an interstitial load against a server that answers the configuration after 2 s,
// against the same run answered at once (null renderer). The figure is the 99th percentile of
// the engine steps' times.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "tests/services/GameAdsFixture.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;
using ojson = nlohmann::ordered_json;

constexpr int kReplyDelayMs = 2000;

class GameAdsFrameTest : public GameAdsFixture {
protected:
    void SetUp() override {
        GameAdsFixture::SetUp();
        RenderConfig cfg;
        cfg.backend = RenderBackendKind::Null;
        cfg.headless = true;
        ASSERT_TRUE(RenderSystem::Init(cfg));
    }
    void TearDown() override {
        GameAdsFixture::TearDown();
        RenderSystem::Shutdown();
    }

    struct Figures {
        double p99 = 0, longest = 0;
        double loadedAfter = 0;  // wall seconds from Initialize to both loads answered
    };

    // One run on a fresh engine and fresh networks: the start-up in the fifth frame, then, once
    // advertising is up, a rewarded and a race interstitial load; frames 1 ms apart until both
    // loads have answered and at least `length` has passed.
    Figures Run(bool delayed, SteadyClock::duration length) {
        GameAdsFixture::TearDown();
        GameAdsFixture::SetUp();
        GameObject::Create("Camera")->AddComponent<Camera>();
        server.ClearScripts();
        server.SetAdConfig(ojson{{"banner", {"admob"}},
                                 {"free_rewarded", {"videoads", "admob"}},
                                 {"interstitial", {"admob"}},
                                 {"interstitial_count", 0}});
        if (delayed) server.ScriptReply(kAdList, LoopbackReply::Delay(kReplyDelayMs));
        video().settings().video.fill = false;  // the rewarded walk goes on to the first network
        GameAds* ads = MakeAds();
        const size_t requestsBefore = server.RequestsTo(kAdList).size();

        std::vector<double> frames;
        bool asked = false, rewardedAnswered = false;
        SteadyClock::time_point initializedAt{};
        Figures f;
        const auto end = SteadyClock::now() + length;
        const auto latest = end + 10s;
        auto done = [&] { return ads->isInitialized && rewardedAnswered && ads->InterstitialReady(); };
        for (int frame = 0;; ++frame) {
            const auto now = SteadyClock::now();
            if ((now >= end && done()) || now >= latest) break;
            const auto start = SteadyClock::now();
            if (frame == 5) {
                ads->Initialize();
                initializedAt = SteadyClock::now();
            }
            if (ads->isInitialized && !asked) {
                asked = true;
                ads->RequestRewardedVideo(GameAds::RewardedType::Free, [&](bool) { rewardedAnswered = true; });
                GameAds::RequestInterstitial(true);
            }
            Engine::Get().Step();
            const bool finished = done();
            frames.push_back(std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
            if (finished && f.loadedAfter == 0)
                f.loadedAfter = std::chrono::duration<double>(SteadyClock::now() - initializedAt).count();
            std::this_thread::sleep_for(1ms);
        }
        EXPECT_TRUE(done()) << "advertising came up and both loads answered";
        EXPECT_TRUE(GameAds::RewardedReady(GameAds::RewardedSlot::FreeCoins));
        EXPECT_EQ(server.RequestsTo(kAdList).size(), requestsBefore + 1);
        std::sort(frames.begin(), frames.end());
        if (!frames.empty()) {
            f.p99 = frames[frames.size() * 99 / 100];
            f.longest = frames.back();
        }
        Object::DestroyImmediate(ads->gameObject());
        return f;
    }
};

// The game's figure is 1 ms; a sanitizer build runs every step several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr double kAllowedMs = 3.0;
#else
constexpr double kAllowedMs = 1.0;
#endif

TEST_F(GameAdsFrameTest, AnAdLoadBehindASlowServerAddsNothingToTheFrames) {
    const auto length = std::chrono::milliseconds(kReplyDelayMs) + 700ms;
    // The best of three runs each, interleaved, so that one scheduling hiccup on a busy machine
    // does not decide the figure.
    constexpr int kRounds = 3;
    Figures without{1e9, 1e9, 0}, with{1e9, 1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        const Figures a = Run(false, length);
        const Figures b = Run(true, length);
        without.p99 = std::min(without.p99, a.p99);
        without.longest = std::min(without.longest, a.longest);
        with.p99 = std::min(with.p99, b.p99);
        with.longest = std::min(with.longest, b.longest);
        with.loadedAfter = std::min(with.loadedAfter, b.loadedAfter);
        without.loadedAfter = std::max(without.loadedAfter, a.loadedAfter);
    }
    std::printf("[ figure ] ad load: p99 frame %.3f ms at once, %.3f ms behind a %d ms reply; longest %.3f / %.3f ms; "
                "loads answered %.2f / %.2f s after the start-up began\n",
                without.p99, with.p99, kReplyDelayMs, without.longest, with.longest, without.loadedAfter,
                with.loadedAfter);
    RecordProperty("p99_frame_ms_without_delay", std::to_string(without.p99));
    RecordProperty("p99_frame_ms_with_delay", std::to_string(with.p99));
    EXPECT_GE(with.loadedAfter, kReplyDelayMs / 1000.0) << "every slow run's loads waited for the reply";
    EXPECT_LT(without.loadedAfter, kReplyDelayMs / 1000.0);
    EXPECT_LT(with.p99 - without.p99, kAllowedMs);
}

}  // namespace
