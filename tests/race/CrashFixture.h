#pragma once
// Shared set-up of the kill -9 tests: the shipped content, a data directory and counters in
// memory shared with the child processes that are killed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <new>
#include <random>
#include <string>
#include <thread>

#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"

template <class Shared>
class CrashFixture : public EngineFixture {
protected:
    TestDataDirectory data;
    GameContent* content = nullptr;
    GameManager* gm = nullptr;
    Shared* shared = nullptr;  // written by the children, read by the test

    void SetUp() override {
        EngineFixture::SetUp();
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        void* mem = ::mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
        ASSERT_NE(mem, MAP_FAILED);
        shared = new (mem) Shared();
    }
    void TearDown() override {
        if (shared) ::munmap(shared, sizeof(Shared));
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    /// Starts the manager on the data directory as the game starts.
    virtual void StartManager() = 0;
    /// What the loaded profile holds against itself; empty when whole.
    virtual std::string Inconsistency() = 0;
    void StopManager() {
        Object::Destroy(gm->gameObject());
        Frames(1);
        gm = nullptr;
    }

    /// Rounds of: start the manager, check the profile is whole, then fork a child running
    /// `work(seed)` and kill it at a random moment 0.5..25 ms later. Stops after `maxRounds` (and,
    /// with `enough`, once it holds) or at `budget`; returns the rounds run (a fault stops the
    /// test with the round it showed in).
    int KillRepeatedly(int maxRounds, std::chrono::seconds budget, unsigned seed,
                       const std::function<void(unsigned)>& work, const std::function<bool()>& enough = nullptr) {
        const auto deadline = std::chrono::steady_clock::now() + budget;
        std::mt19937 rng(seed);
        int rounds = 0;
        // A loaded machine gets less done between kills: then the rounds go on, within the budget,
        // until the work has covered enough ground.
        for (; (rounds < maxRounds || (enough && !enough())) && std::chrono::steady_clock::now() < deadline; ++rounds) {
            StartManager();
            const std::string bad = Inconsistency();
            if (!bad.empty()) {
                ADD_FAILURE() << bad << ", after kill " << rounds;
                return rounds;
            }
            const pid_t child = ::fork();
            if (child < 0) {
                ADD_FAILURE() << "fork failed";
                return rounds;
            }
            if (child == 0) {
                work(rng());
                ::_exit(9);  // the work never returns on its own
            }
            std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(500, 25000)(rng)));
            ::kill(child, SIGKILL);
            int status = 0;
            ::waitpid(child, &status, 0);
            if (!WIFSIGNALED(status)) {
                ADD_FAILURE() << "the child stopped by itself, exit " << WEXITSTATUS(status);
                return rounds;
            }
            StopManager();
        }
        StartManager();
        EXPECT_EQ(Inconsistency(), "") << "after the last kill";
        return rounds;
    }
};
