// Playing a run back on a bare object: the blend between samples, the end of a run, the replay
// state table, rewinding and fast-forwarding, and runs shared with or copied from their owner.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/Delegates.h"
#include "tests/engine/core/EngineFixture.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
constexpr float kDt = 0.02f;

struct Sample {
    float time, x;
    bool refreshed = false;
};

/// A run along +x: one sample per row, gas held, 10 m/s, steering 0.5.
ReplayData RunOf(const std::vector<Sample>& rows) {
    auto snaps = std::make_shared<std::vector<Snapshot>>();
    auto times = std::make_shared<std::vector<float>>();
    for (const Sample& r : rows) {
        Snapshot s;
        s.position = {r.x, 0, 0};
        s.velocity = {10, 0, 0};
        s.gasPressed = true;
        s.steering = 0.5f;
        s.refreshed = r.refreshed;
        snaps->push_back(s);
        times->push_back(r.time);
    }
    return ReplayData(snaps, times);
}

// Where the car should be at a replay clock: the first sample until its time, then linear
// between samples, the last one after the end.
float Expected(const std::vector<Sample>& rows, float clock) {
    if (clock <= rows.front().time) return rows.front().x;
    for (size_t i = 1; i < rows.size(); ++i)
        if (clock <= rows[i].time) {
            const float t = (clock - rows[i - 1].time) / (rows[i].time - rows[i - 1].time);
            return rows[i - 1].x + (rows[i].x - rows[i - 1].x) * t;
        }
    return rows.back().x;
}

class ReplayPlaybackTest : public EngineFixture {
protected:
    std::vector<ReplayState> raised;
    int refreshes = 0;

    void SetUp() override {
        EngineFixture::SetUp();
        Frames(3);  // past the engine's first frames: every step is the fixed 0.02 s
        Delegates::OnReplayStateChanged.Subscribe(this, [this](ReplayState s) { raised.push_back(s); });
        Delegates::OnCarRefresh.Subscribe(this, [this](bool) { ++refreshes; });
    }
    void TearDown() override {
        Delegates::OnReplayStateChanged.Unsubscribe(this);
        Delegates::OnCarRefresh.Unsubscribe(this);
        EngineFixture::TearDown();
    }
    /// A replayer on an object with that tag ("" for none), standing at x = 42.
    ObjectReplayer* Make(const std::string& tag) {
        GameObject* go = GameObject::Create("Car");
        if (!tag.empty()) go->setTag(tag);
        go->transform()->setPosition({42, 0, 0});
        return go->AddComponent<ObjectReplayer>();
    }
    static float X(const ObjectReplayer* r) { return r->transform()->position().x; }
};

// The blend takes the pose by t clamped to 0..1, the later sample's pedals, and flags a
// recovery only when the last applied sample was not one; a ghost keeps the pose alone.
TEST_F(ReplayPlaybackTest, BlendClampsAndTakesThePedalsOfTheLaterSample) {
    Snapshot a, b;
    a.position = {0, 0, 0};
    b.position = {10, 0, 0};
    a.rotation = Quaternion::identity();
    b.rotation = Quaternion::Euler(0, 90, 0);
    a.velocity = {2, 0, 0};
    b.velocity = {6, 0, 0};
    a.steering = -1;
    b.steering = 1;
    a.gasPressed = true;
    b.footbrakePressed = b.handbrakePressed = b.refreshed = true;
    struct Row {
        const char* tag;
        float t;
        bool lastRefreshed;
        float x, speed, steering;
        bool pedalsOfB, refreshed;
    } rows[] = {
        {"Player", -0.5f, false, 0, 2, -1, true, true},
        {"Player", 0.25f, false, 2.5f, 3, -0.5f, true, true},
        {"Player", 1.0f, true, 10, 6, 1, true, false},
        {"Player", 3.0f, false, 10, 6, 1, true, true},
        {"Ghost", 0.25f, false, 2.5f, 0, 0, false, false},
        {"Ghost", 3.0f, false, 10, 0, 0, false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.tag) + " t " + std::to_string(row.t));
        ObjectReplayer* r = Make(row.tag);
        r->replayData = RunOf({{0.1f, 0}});
        r->Prepare();
        r->lastSnapshot.refreshed = row.lastRefreshed;
        const Snapshot s = r->LerpSnapshots(a, b, row.t);
        EXPECT_NEAR(s.position.x, row.x, 1e-5f);
        EXPECT_NEAR(std::sqrt(s.rotation.x * s.rotation.x + s.rotation.y * s.rotation.y + s.rotation.z * s.rotation.z +
                              s.rotation.w * s.rotation.w),
                    1.0f, 1e-5f)
            << "normalised";
        EXPECT_NEAR(s.velocity.x, row.speed, 1e-5f);
        EXPECT_NEAR(s.steering, row.steering, 1e-5f);
        EXPECT_FALSE(s.gasPressed) << "B's gas";
        EXPECT_EQ(s.footbrakePressed, row.pedalsOfB);
        EXPECT_EQ(s.handbrakePressed, row.pedalsOfB);
        EXPECT_EQ(s.refreshed, row.refreshed);
        Object::DestroyImmediate(r->gameObject());
    }
}

// Step by step the car follows the samples (resting on the first until its time), ends exactly
// on the last real sample, and the player's run ends the replay; another car's run does not and
// keeps its last sample. An empty run moves nothing, and a player's empty run ends at once.
TEST_F(ReplayPlaybackTest, PlaybackFollowsTheSamplesToTheEndOfTheRun) {
    struct Row {
        const char* name;
        const char* tag;
        std::vector<Sample> samples;
        float endX;
        bool ends;
    } rows[] = {
        {"player", "Player", {{0.16f, 1}, {0.30f, 2}, {0.44f, 4}, {0.58f, 4.5f}}, 4.5f, true},
        {"opponent", "", {{0.16f, 1}, {0.30f, 2}, {0.44f, 4}, {0.58f, 4.5f}}, 4.5f, false},
        {"one sample", "Player", {{0.16f, 5}}, 5, true},
        {"two samples at one time", "Player", {{0.16f, 1}, {0.30f, 2}, {0.30f, 3}, {0.44f, 6}}, 6, true},
        {"empty", "Player", {}, 42, true},
        {"empty opponent", "", {}, 42, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        raised.clear();
        ObjectReplayer* r = Make(row.tag);
        r->replayData = RunOf(row.samples);
        r->Prepare();
        ASSERT_EQ(r->state, ReplayState::Ready);
        for (int i = 0; i < 5; ++i) r->_FixedUpdate();  // held at the start pose while Ready
        EXPECT_EQ(X(r), row.samples.empty() ? 42 : row.samples.front().x);
        EXPECT_EQ(r->state, ReplayState::Ready);

        r->StartPlayback();
        float clock = 0;
        for (int step = 1; step <= 40; ++step) {
            r->_FixedUpdate();
            clock += kDt;
            ASSERT_TRUE(std::isfinite(X(r))) << "step " << step;
            // Runs whose samples all have times of their own follow the line between them.
            const bool ownTimes = row.samples.size() > 2 && row.samples[1].time != row.samples[2].time;
            if (ownTimes && clock < row.samples.back().time)
                ASSERT_NEAR(X(r), Expected(row.samples, clock), 1e-4f) << "step " << step;
        }
        EXPECT_EQ(X(r), row.endX) << "exactly on the last sample";
        if (row.ends) {
            ASSERT_FALSE(raised.empty());
            EXPECT_EQ(raised.front(), ReplayState::Aborted);
            EXPECT_EQ(r->state, ReplayState::Aborted);
        } else {
            EXPECT_TRUE(raised.empty());
            EXPECT_EQ(r->state, ReplayState::Playbacking) << "keeps its last sample until told to stop";
        }
        Object::DestroyImmediate(r->gameObject());
    }
}

// Each operation moves the state only from the states it names.
TEST_F(ReplayPlaybackTest, StateTable) {
    using S = ReplayState;
    enum class Op { Pause, Rewind, FastForward, Play, Abort };
    struct Row {
        S from;
        Op op;
        S to;
    } rows[] = {
        {S::Playbacking, Op::Pause, S::Paused},       {S::Rewind, Op::Pause, S::Paused},
        {S::FastForward, Op::Pause, S::Paused},       {S::Ready, Op::Pause, S::Ready},
        {S::Aborted, Op::Pause, S::Aborted},          {S::Initialize, Op::Pause, S::Initialize},
        {S::Playbacking, Op::Rewind, S::Rewind},      {S::Paused, Op::Rewind, S::Rewind},
        {S::PlaybackFinished, Op::Rewind, S::Rewind}, {S::Ready, Op::Rewind, S::Ready},
        {S::FastForward, Op::Rewind, S::FastForward}, {S::Aborted, Op::Rewind, S::Aborted},
        {S::Ready, Op::FastForward, S::FastForward},  {S::Paused, Op::FastForward, S::FastForward},
        {S::Aborted, Op::FastForward, S::FastForward},
        {S::PlaybackFinished, Op::FastForward, S::PlaybackFinished},
        {S::Paused, Op::Play, S::Playbacking},        {S::Aborted, Op::Play, S::Playbacking},
        {S::Ready, Op::Abort, S::Aborted},            {S::Playbacking, Op::Abort, S::Aborted},
    };
    ObjectReplayer* r = Make("Player");
    r->replayData = RunOf({{0.16f, 1}, {0.30f, 2}});
    r->Prepare();
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(static_cast<int>(row.from)) + " op " + std::to_string(static_cast<int>(row.op)));
        r->state = row.from;
        r->myTime = 0.2f;
        switch (row.op) {
        case Op::Pause: r->Pause(); break;
        case Op::Rewind: r->PrepareRWD(); break;
        case Op::FastForward: r->PrepareFFWD(); break;
        case Op::Play: r->StartPlayback(); break;
        case Op::Abort: r->Abort(); break;
        }
        EXPECT_EQ(r->state, row.to);
        if (row.op == Op::Play) EXPECT_EQ(r->myTime, row.from == S::Aborted ? 0.0f : 0.2f) << "an aborted run restarts";
    }

    // The broadcast state, heard while enabled.
    struct Heard {
        S broadcast, to;
    } heard[] = {{S::Playbacking, S::Playbacking}, {S::Paused, S::Paused},   {S::Rewind, S::Rewind},
                 {S::FastForward, S::FastForward}, {S::Aborted, S::Aborted}, {S::PlaybackFinished, S::Aborted},
                 {S::Initialize, S::Initialize},   {S::Ready, S::Ready}};
    for (const Heard& h : heard) {
        SCOPED_TRACE("broadcast " + std::to_string(static_cast<int>(h.broadcast)));
        r->state = S::Playbacking;
        Delegates::OnReplayStateChanged.Raise(h.broadcast);
        EXPECT_EQ(r->state, h.to);
    }
    r->setEnabled(false);
    r->state = S::Playbacking;
    Delegates::OnReplayStateChanged.Raise(S::Paused);
    EXPECT_EQ(r->state, S::Playbacking) << "a disabled replayer does not listen";
}

// Rewinding runs the clock back one step at a time towards the first sample, with still pedals,
// and waits there in Rewind; fast-forward plays at the normal rate with still pedals.
TEST_F(ReplayPlaybackTest, RewindAndFastForward) {
    const std::vector<Sample> samples = {{0.16f, 0}, {0.30f, 1}, {0.44f, 2}, {0.58f, 3}, {0.72f, 4}, {0.86f, 5}};
    ObjectReplayer* r = Make("");
    r->replayData = RunOf(samples);
    r->Prepare();
    r->StartPlayback();
    for (int i = 0; i < 30; ++i) r->_FixedUpdate();  // 0.6 s in
    const float reached = X(r);
    ASSERT_GT(reached, 2.5f);
    r->PrepareRWD();
    ASSERT_EQ(r->state, ReplayState::Rewind);
    float previous = 100;
    bool backToStart = false;
    for (int i = 0; i < 60; ++i) {
        r->_FixedUpdate();
        if (r->canRewind) {
            EXPECT_LE(X(r), previous + 1e-5f) << "step " << i;
            EXPECT_FALSE(r->interpolatedSnapshot.gasPressed);
            EXPECT_EQ(r->interpolatedSnapshot.velocity, Vector3::zero());
            previous = X(r);
        }
        backToStart = backToStart || (r->replayInd == 0 && r->myTime == 0);
    }
    EXPECT_TRUE(backToStart);
    EXPECT_EQ(X(r), samples.front().x);
    EXPECT_EQ(r->state, ReplayState::Rewind) << "stays rewinding at the start";

    // Played and fast-forwarded side by side, both cars are in the same place at every step.
    ObjectReplayer* played = Make("");
    ObjectReplayer* fast = Make("");
    for (ObjectReplayer* p : {played, fast}) {
        p->replayData = RunOf(samples);
        p->Prepare();
    }
    played->StartPlayback();
    fast->PrepareFFWD();
    for (int i = 0; i < 35; ++i) {
        played->_FixedUpdate();
        fast->_FixedUpdate();
        ASSERT_EQ(X(played), X(fast)) << "step " << i;
    }
    EXPECT_TRUE(played->interpolatedSnapshot.gasPressed);
    EXPECT_FALSE(fast->interpolatedSnapshot.gasPressed);
    EXPECT_EQ(fast->interpolatedSnapshot.velocity, Vector3::zero());
    EXPECT_EQ(fast->interpolatedSnapshot.steering, 0.5f) << "steering is kept";
}

// While the clock runs towards a sample taken during a recovery, the player's car raises the
// car-refresh event every second step; a ghost never does.
TEST_F(ReplayPlaybackTest, RecoveredSamplesRaiseTheCarRefreshForThePlayerOnly) {
    const std::vector<Sample> samples = {{0.16f, 0}, {0.30f, 1, true}, {0.44f, 2, true}, {0.58f, 3}};
    for (const char* tag : {"Player", "Ghost"}) {
        SCOPED_TRACE(tag);
        refreshes = 0;
        ObjectReplayer* r = Make(tag);
        r->replayData = RunOf(samples);
        r->Prepare();
        r->StartPlayback();
        std::vector<int> at;
        for (int step = 1; step <= 25; ++step) {  // 0.5 s: the run is still under way
            const int before = refreshes;
            r->_FixedUpdate();
            if (refreshes > before) at.push_back(step);
        }
        if (std::string(tag) == "Ghost") {
            EXPECT_TRUE(at.empty());
            EXPECT_EQ(r->lastSnapshot.velocity, Vector3::zero()) << "a ghost's blend has no velocity";
            EXPECT_FALSE(r->lastSnapshot.gasPressed);
        } else {
            ASSERT_GE(at.size(), 3u);
            for (size_t i = 1; i < at.size(); ++i) EXPECT_EQ(at[i] - at[i - 1], 2) << "every second step";
        }
        Object::DestroyImmediate(r->gameObject());
    }
}

// A run shared with its owner (a licence course) is only let go when a replayer is disabled; a
// prepared copy has lists of its own; a second Prepare before a clear keeps the first run; the
// recorder's hand-over outlives the recorder's own lists.
TEST_F(ReplayPlaybackTest, SharedRunsAndCopiesStayDistinct) {
    const ReplayData course = RunOf({{0.16f, 0}, {0.30f, 1}, {0.44f, 2}});
    ObjectReplayer* shared = Make("Player");
    shared->replayData = course;
    shared->Prepare();
    ObjectReplayer* copied = Make("");
    copied->Prepare(course);
    EXPECT_EQ(shared->snapshots(), course.snapshots.get());
    EXPECT_NE(copied->snapshots(), course.snapshots.get());
    EXPECT_NE(copied->times(), course.times.get());

    copied->Prepare(RunOf({{0.16f, 9}}));  // not cleared yet: the first run stays
    EXPECT_EQ(X(copied), 0);
    ASSERT_EQ(copied->snapshots()->size(), 3u);

    shared->setEnabled(false);
    copied->setEnabled(false);
    EXPECT_EQ(shared->snapshots(), nullptr);
    EXPECT_FALSE(copied->replayReady);
    ASSERT_TRUE(course.exists()) << "the course keeps its run";
    EXPECT_EQ(course.snapshots->size(), 3u);
    EXPECT_EQ(course.times->size(), 3u);
    copied->setEnabled(true);
    copied->Prepare(RunOf({{0.16f, 9}}));
    EXPECT_EQ(X(copied), 9) << "cleared: the next run is taken";

    ObjectRecorder* recorder = GameObject::Create("Recorded")->AddComponent<ObjectRecorder>();
    recorder->StartNewRecording(0.12f);
    for (int i = 0; i < 30; ++i) recorder->_FixedUpdate();
    const ReplayData handed = recorder->GetReplayData();
    ASSERT_TRUE(handed.exists());
    const size_t n = handed.snapshots->size();
    EXPECT_TRUE(recorder->replayDataCreated());
    recorder->setEnabled(false);
    EXPECT_FALSE(recorder->replayDataCreated());
    EXPECT_EQ(handed.snapshots->size(), n) << "the hand-over is the caller's";
}
}  // namespace
