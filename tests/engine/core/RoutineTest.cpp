/*
 * Tests coroutines run by behaviours and by the global scheduler, along with named delayed calls.
 * A typical test starts a routine on a host behaviour, which runs it at once up to its first
 * suspension, then steps frames of 0.02 seconds and compares the order of entries in the host's
 * log. The ways a routine can end are covered too: running out, deactivation of its object, an
 * exception, a kill by handle or tag, and the loss of its owner.
 */
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Timing.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
class Host : public Behaviour {
public:
    std::vector<std::string> log;
    Routine Steps() {
        log.push_back("a");
        co_await NextFrame{};
        log.push_back("b");
        co_await WaitFrames{2};
        log.push_back("c");
    }
    Routine Waits(float scaled, float real) {
        co_await WaitForSeconds{scaled};
        log.push_back("scaled");
        // This wait begins when the scaled one has ended, so the two durations add up.
        co_await WaitForSecondsRealtime{real};
        log.push_back("real");
    }
    Routine Child() {
        log.push_back("child-start");
        co_await NextFrame{};
        log.push_back("child-end");
    }
    Routine Parent() {
        co_await Child();
        log.push_back("parent-after-child");
    }
    Routine DeactivatesSelf() {
        log.push_back("before");
        // The routine isn't cut off here; it runs on to its next co_await, where it is dropped.
        gameObject()->SetActive(false);
        log.push_back("same-step");
        co_await NextFrame{};
        log.push_back("never");
    }
    Routine Throws() {
        // Suspends first, so the exception is thrown inside a frame step and not inside
        // StartCoroutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};

class RoutineTest : public EngineFixture {
protected:
    Host* host = nullptr;
    void SetUp() override {
        EngineFixture::SetUp();
        host = GameObject::Create("host")->AddComponent<Host>();
    }
};
using V = std::vector<std::string>;
}  // namespace

TEST_F(RoutineTest, RunsToFirstSuspensionThenPerFrame) {
    Coroutine c = host->StartCoroutine(host->Steps());
    EXPECT_EQ(host->log, (V{"a"}));
    Frames(1);
    EXPECT_EQ(host->log, (V{"a", "b"}));
    Frames(1);
    // The two-frame wait began in frame 1, so it ends in frame 3.
    EXPECT_EQ(host->log.size(), 2u);
    Frames(1);
    EXPECT_EQ(host->log, (V{"a", "b", "c"}));
    EXPECT_TRUE(c.isDone());
}

TEST_F(RoutineTest, ScaledWaitStopsUnderTimeScaleZeroRealWaitDoesNot) {
    Time::setTimeScale(0);
    host->StartCoroutine(host->Waits(0.1f, 0.1f));
    // 0.4 seconds of real time, four times the wait.
    Frames(20);
    EXPECT_TRUE(host->log.empty()) << "scaled time does not move at time scale 0";
    Time::setTimeScale(1);
    // Five frames make 0.1 seconds; the sixth absorbs rounding in the sum.
    Frames(6);
    EXPECT_EQ(host->log, (V{"scaled"}));
    Frames(6);
    EXPECT_EQ(host->log, (V{"scaled", "real"}));
}

TEST_F(RoutineTest, AwaitsChildRoutine) {
    host->StartCoroutine(host->Parent());
    EXPECT_EQ(host->log, (V{"child-start"}));
    Frames(3);
    EXPECT_EQ(host->log, (V{"child-start", "child-end", "parent-after-child"}));
}

TEST_F(RoutineTest, DeactivationStopsRoutinesAfterTheCurrentStep) {
    host->StartCoroutine(host->DeactivatesSelf());
    // Switching the object back on doesn't revive the dropped routine.
    host->gameObject()->SetActive(true);
    Frames(3);
    EXPECT_EQ(host->log, (V{"before", "same-step"}));
    EXPECT_EQ(RoutineRunner::runningCount(), 0);
}

TEST_F(RoutineTest, StartOnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    Coroutine c = host->StartCoroutine(host->Steps());
    // A refused start hands back a handle that is already done, and the body hasn't run even its
    // first line.
    EXPECT_TRUE(c.isDone());
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    std::vector<std::string> errors;
    auto old = Log::SetSink([&](LogLevel l, const std::string& t) {
        if (l == LogLevel::Error) errors.push_back(t);
    });
    Coroutine bad = host->StartCoroutine(host->Throws());
    Coroutine good = host->StartCoroutine(host->Steps());
    Frames(3);
    // The sink writes to a local vector, so the old one must return before the test ends.
    Log::SetSink(old);
    EXPECT_TRUE(bad.isDone());
    EXPECT_EQ(host->log, (V{"a", "b", "c"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("boom"), std::string::npos);
}

TEST_F(RoutineTest, WaitUntilAndEndOfFrame) {
    bool flag = false;
    // Host and flag are passed as parameters, which a coroutine copies into its own frame;
    // captures would stay in the lambda object and depend on its lifetime.
    auto r = [](Host* h, bool* f) -> Routine {
        co_await WaitUntil{[f] { return *f; }};
        h->log.push_back("until");
        co_await WaitForEndOfFrame{};
        h->log.push_back("eof");
    };
    host->StartCoroutine(r(host, &flag));
    Frames(2);
    EXPECT_TRUE(host->log.empty());
    flag = true;
    // The end-of-frame wait finishes within the frame in which it began.
    Frames(1);
    EXPECT_EQ(host->log, (V{"until", "eof"}));
}

TEST_F(RoutineTest, InvokeSurvivesDeactivationAndDiesWithBehaviour) {
    int calls = 0;
    host->Invoke("Tick", 0.05f, [&] { ++calls; });
    EXPECT_TRUE(host->IsInvoking("Tick"));
    host->gameObject()->SetActive(false);
    Frames(4);
    EXPECT_EQ(calls, 1);
    host->gameObject()->SetActive(true);
    host->InvokeRepeating("Rep", 0.0f, 0.02f, [&] { ++calls; });
    Frames(2);
    EXPECT_GE(calls, 2);
    int before = calls;
    Object::Destroy(host->gameObject());
    Frames(3);
    EXPECT_EQ(calls, before + 1) << "one more call in the frame of the Destroy, none after";
}

TEST_F(RoutineTest, CancelInvokeByName) {
    int calls = 0;
    host->Invoke("A", 0.02f, [&] { ++calls; });
    host->Invoke("B", 0.02f, [&] { calls += 10; });
    host->CancelInvoke("A");
    Frames(3);
    // A would add 1 and B adds 10, so the sum tells which of them ran.
    EXPECT_EQ(calls, 10);
    EXPECT_FALSE(host->IsInvoking());
}

TEST_F(RoutineTest, TimingSurvivesSceneLoadButDiesWithItsOwner) {
    SceneManager::Register("Next", -1, [](Scene&) {});
    int unowned = 0, owned = 0;
    Timing::CallDelayed(0.1f, [&] { ++unowned; });
    Timing::CallDelayed(0.1f, [&] { ++owned; }, host->gameObject());
    // This load destroys the host, which isn't marked as persistent.
    SceneManager::LoadScene("Next");
    Frames(10);
    EXPECT_EQ(unowned, 1) << "the scheduler runs across scene loads";
    EXPECT_EQ(owned, 0) << "a delayed call bound to a destroyed owner never runs";
}

TEST_F(RoutineTest, TimingKillByHandleAndTag) {
    int n = 0;
    Coroutine a = Timing::CallDelayed(0.05f, [&] { n += 1; });
    auto tagged = [](int* c) -> Routine {
        co_await WaitForSeconds{0.05f};
        *c += 100;
    };
    Timing::RunCoroutine(tagged(&n), "group");
    Timing::RunCoroutine(tagged(&n), "group");
    EXPECT_TRUE(Timing::KillCoroutines(a));
    EXPECT_EQ(Timing::KillCoroutines("group"), 2);
    Frames(10);
    // Without the kills n would be 1 + 100 + 100 = 201.
    EXPECT_EQ(n, 0);
}
