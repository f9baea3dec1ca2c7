// The race's game over saves its money and statistics in one step: training races of the real
// program, killed with SIGKILL at random moments around their finish, always leave a profile
// that holds a whole number of races in both records, never the money of a race without its
// statistics or the other way round.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/save/SaveStore.h"
#include "profile/UserBase.h"
#include "profile/UserFinance.h"
#include "profile/UserStatics.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
namespace fs = std::filesystem;

constexpr const char* kTrack = "ForestCircuit";

class GameOverCrashTest : public ::testing::Test {
protected:
    TestDataDirectory work;

    void SetUp() override { std::ofstream(work.path() / "race.script") << "0 key_down Up\n"; }

    /// Starts a race of the real program on the profile in `dataDir`; its process id.
    pid_t StartRace(const fs::path& dataDir) {
        std::vector<std::string> args = {RALLY_EXE,   "--headless", "--renderer",   "null",
                                         "--seed",    "1",          "--data-dir",   dataDir.string(),
                                         "--play",    std::string("training:") + kTrack,
                                         "--input-script", (work.path() / "race.script").string(),
                                         "--race-report", (dataDir / "report.json").string()};
        const pid_t pid = ::fork();
        if (pid == 0) {
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            std::freopen("/dev/null", "w", stdout);
            std::freopen("/dev/null", "w", stderr);
            ::execv(RALLY_EXE, argv.data());
            ::_exit(127);
        }
        return pid;
    }
    static int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    struct Profile {
        int money = 0;
        float trackDrift = 0;
        bool hasTrack = false;
    };
    /// The profile as the next start-up reads it (a store of its own completes a cut-off save).
    static Profile Read(const fs::path& dataDir) {
        SaveStore store(dataDir);
        Profile p;
        UserFinance finance;
        if (store.Load(UserBase::kFinanceKey, finance).ok()) p.money = finance.money;
        UserStatics statics;
        if (store.Load(UserBase::kStaticsKey, statics).ok())
            for (const TrackStat& t : statics.trackStats)
                if (t.track == kTrack) {
                    p.trackDrift = t.stats.totalDrift;
                    p.hasTrack = true;
                }
        return p;
    }
};

TEST_F(GameOverCrashTest, KilledRacesLeaveWholeRacesInMoneyAndStatistics) {
    // One race run to its end gives what a race pays and adds, and when its results are saved:
    // the money file, written at start-up, is written again then.
    const fs::path clean = work.path() / "clean";
    const fs::path moneyFile = clean / "saves" / (std::string(UserBase::kFinanceKey) + ".sav");
    const auto t0 = std::chrono::steady_clock::now();
    const pid_t first = StartRace(clean);
    double savedMs = -1;
    std::optional<fs::file_time_type> startUpWrite;
    while (::waitpid(first, nullptr, WNOHANG) == 0) {
        std::error_code ec;
        const auto written = fs::last_write_time(moneyFile, ec);
        if (!ec && !startUpWrite) startUpWrite = written;
        if (!ec && savedMs < 0 && written != *startUpWrite)
            savedMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    const double raceMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
    ASSERT_GT(savedMs, 0) << "the race paid nothing";
    const Profile one = Read(clean);
    const int startMoney = 36000;
    const int pay = one.money - startMoney;
    ASSERT_GT(pay, 0);
    ASSERT_TRUE(one.hasTrack);
    const float drift = one.trackDrift;
    ASSERT_GT(drift, 0.0f);

    // Most runs are killed the moment their money file changes (the results are being saved),
    // plus up to 1.5 ms; the rest at a random moment of the run.
    const fs::path kept = work.path() / "kept";
    const fs::path keptMoney = kept / "saves" / (std::string(UserBase::kFinanceKey) + ".sav");
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> extraUs(0, 1500);
    std::uniform_real_distribution<double> anywhere(0, raceMs);
    constexpr int kRuns = 60;
    int finished = 0;
    for (int i = 0; i < kRuns; ++i) {
        std::error_code ec;
        const auto before = fs::last_write_time(keptMoney, ec);
        const bool hadMoney = !ec;
        const pid_t pid = StartRace(kept);
        bool reaped = false;
        if (i % 4 == 3) {
            std::this_thread::sleep_for(std::chrono::microseconds(static_cast<int64_t>(anywhere(rng) * 1000)));
        } else {
            // Watch until the file is written by this run (the first run writes it at start-up
            // too, so it waits for the second write).
            int writes = hadMoney ? 0 : -1;
            auto last = before;
            while (!(reaped = ::waitpid(pid, nullptr, WNOHANG) != 0)) {
                const auto now = fs::last_write_time(keptMoney, ec);
                if (!ec && (writes < 0 ? true : now != last)) {
                    last = now;
                    if (++writes >= 1) break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(50));
            }
            std::this_thread::sleep_for(std::chrono::microseconds(extraUs(rng)));
        }
        if (!reaped) {
            ::kill(pid, SIGKILL);
            Wait(pid);
        }
        if (HasFailure()) break;

        const Profile p = Read(kept);
        const int races = (p.money - startMoney) / pay;
        ASSERT_EQ(p.money, startMoney + races * pay) << "after run " << i << ": money of part of a race";
        const float want = races * drift;
        ASSERT_NEAR(p.trackDrift, want, 1e-3f * std::max(1.0f, want))
            << "after run " << i << ": " << races << " races paid, statistics of another count";
        finished = races;
    }
    std::printf("[ figure ] %d runs, results saved %.1f ms into a %.1f ms run, %d races' results kept whole\n",
                kRuns, savedMs, raceMs, finished);
    EXPECT_GT(finished, 0) << "no race reached its results: the kills came too early to test anything";
    EXPECT_LT(finished, kRuns) << "every race finished before its kill: the kills came too late";
    for (const auto& e : fs::directory_iterator(kept / "saves")) {
        const std::string name = e.path().filename().string();
        EXPECT_EQ(name.find(".txn"), std::string::npos) << name << " left after the start-up load";
    }
}

}  // namespace
