// Frame times while the login, its read and an upload wait for a server that takes 2 s per
// reply: the waits poll, they never block a frame. The p99 frame time stays within 1 ms of the
// same run against a server that answers at once.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "tests/profile/RemoteFixture.h"

namespace {

class ServerFrameTimeTest : public RemoteFixture {
protected:
    struct Figures {
        double p99Ms = 0;
        double maxMs = 0;
        size_t frames = 0;
    };

    /// A first login (with its read) and then an upload; every frame timed.
    Figures Run(int delayMs) {
        gm->profile->client_id = 0;
        gm->profile->gs_id.clear();
        server->ClearScripts();
        if (delayMs > 0) {
            server->ScriptReply(kLogin, LoopbackReply::Delay(delayMs));
            server->ScriptReply(kSync, LoopbackReply::Delay(delayMs), 2);
        }
        bool read = false, written = false;
        gm->Login(SocialMediaName::GameServices, {}, [&] {
            read = true;
            gm->SendSyncServer(ServerSyncType::Write, std::nullopt, false, [&] { written = true; });
        });
        std::vector<double> ms;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!written && std::chrono::steady_clock::now() < deadline) {
            const auto start = std::chrono::steady_clock::now();
            Engine::Get().Step();
            ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(read && written) << "the login, read and upload did not end";
        std::sort(ms.begin(), ms.end());
        Figures f;
        f.frames = ms.size();
        if (!ms.empty()) {
            f.p99Ms = ms[std::min(ms.size() - 1, ms.size() * 99 / 100)];
            f.maxMs = ms.back();
        }
        return f;
    }
};

TEST_F(ServerFrameTimeTest, WaitingForASlowServerNeverHoldsAFrame) {
    gm->loginLimits.loginRoutine = 1000;  // these frames run faster than the engine's clock
    const Figures fast = Run(0);
    const Figures slow = Run(2000);
    std::printf("immediate replies: %zu frames, p99 %.3f ms, max %.3f ms\n", fast.frames, fast.p99Ms, fast.maxMs);
    std::printf("2 s replies: %zu frames, p99 %.3f ms, max %.3f ms\n", slow.frames, slow.p99Ms, slow.maxMs);
    EXPECT_GT(slow.frames, 1000u) << "the waits span many frames";
    EXPECT_LE(slow.p99Ms, fast.p99Ms + 1.0);
    EXPECT_EQ(server->RequestsTo(kSync).size(), 4u);
}

}  // namespace
