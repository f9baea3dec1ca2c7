// Hits in flight must not lengthen frames: the longest engine step while 20 hits wait on a
// server that answers each after 2 s, against the same run without hits (null renderer).
#include <httplib.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>

#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "services/AnalyticsClient.h"
#include "tests/services/AnalyticsFixture.h"

namespace {

using namespace std::chrono_literals;
using SteadyClock = std::chrono::steady_clock;

constexpr int kHits = 20;
constexpr auto kReplyDelay = 2s;

// Answers every POST to /collect after a delay, on enough threads to hold all hits at once.
class SlowCollector {
public:
    SlowCollector() {
        server_.new_task_queue = [] { return new httplib::ThreadPool(kHits + 8); };
        server_.Post("/collect", [this](const httplib::Request&, httplib::Response& res) {
            ++received;
            std::unique_lock lock(mutex_);
            wake_.wait_for(lock, kReplyDelay, [this] { return stopping_; });
            res.set_content("", "text/plain");
        });
        // One request per connection, so no idle connection holds a thread.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
    }
    ~SlowCollector() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        wake_.notify_all();
        server_.stop();
        thread_.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::atomic<int> received{0};

private:
    httplib::Server server_;
    std::thread thread_;
    int port_ = -1;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
};

class AnalyticsFrameTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        RenderConfig cfg;
        cfg.backend = RenderBackendKind::Null;
        cfg.headless = true;
        ASSERT_TRUE(RenderSystem::Init(cfg));
        GameObject::Create("Camera")->AddComponent<Camera>();
    }
    void TearDown() override {
        AnalyticsFixture::TearDown();
        RenderSystem::Shutdown();
    }

    // The longest engine step, in milliseconds, over `length` of frames (1 ms apart). With
    // `hits`, 20 events are sent in the fifth frame to the slow collector, and the run lasts
    // until they are answered.
    double LongestFrame(SteadyClock::duration length, bool hits) {
        AnalyticsSettings::Set({"", "UA-100-1"});
        Analytics* a = MakeAnalytics();
        if (hits) AnalyticsSettings::Set({collector.baseUrl(), "UA-100-1"});
        double longest = 0;
        const auto end = SteadyClock::now() + length;
        // A loaded machine may start the hits late: the run then goes on until they are answered.
        const auto latest = end + 5s;
        auto running = [&] {
            const auto now = SteadyClock::now();
            return now < end || (hits && HttpClient::Main().activeCount() > 0 && now < latest);
        };
        for (int frame = 0; running(); ++frame) {
            const auto start = SteadyClock::now();
            if (hits && frame == 5)
                for (int i = 0; i < kHits; ++i) a->FreeCoins("SUCCESS");
            Engine::Get().Step();
            longest = std::max(longest, std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count());
            std::this_thread::sleep_for(1ms);
        }
        if (hits) {
            EXPECT_EQ(HttpClient::Main().activeCount(), 0u) << "every hit was answered within the run";
            EXPECT_EQ(a->ga->failures(), 0);
            EXPECT_TRUE(a->Active);
        }
        Object::DestroyImmediate(a->gameObject());
        return longest;
    }

    SlowCollector collector;
};

// The game's figure is 1 ms; a sanitizer build runs every step several times slower.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
constexpr double kAllowedMs = 3.0;
#else
constexpr double kAllowedMs = 1.0;
#endif

TEST_F(AnalyticsFrameTest, HitsWaitingForTheirAnswersDoNotLengthenTheLongestFrame) {
    const auto length = kReplyDelay + 700ms;
    // The best of three runs each, interleaved, so that one scheduling hiccup on a busy machine
    // does not decide the figure.
    constexpr int kRounds = 3;
    double without = 1e9, with = 1e9;
    for (int round = 0; round < kRounds; ++round) {
        without = std::min(without, LongestFrame(length, false));
        with = std::min(with, LongestFrame(length, true));
    }
    EXPECT_EQ(collector.received.load(), kRounds * kHits);
    std::printf("longest frame: %.3f ms without hits, %.3f ms with %d hits in flight\n", without, with, kHits);
    RecordProperty("longest_frame_ms_without_hits", std::to_string(without));
    RecordProperty("longest_frame_ms_with_hits", std::to_string(with));
    EXPECT_LT(with - without, kAllowedMs);
}

}  // namespace
