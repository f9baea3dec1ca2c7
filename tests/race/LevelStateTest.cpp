/*
 * Checks the level manager's behaviour over time and between states: what entering a state does,
 * how racers are ranked, when a pause freezes the clock, when rewarded requests stop and how the
 * countdown is rounded. Tests set the level's fields directly, call one method or run frames of
 * 0.02 s, then read the outcome from the level, the global time settings, the log or the recorded
 * state events. Frame counts matter, because several effects act only after a set number of frames
 * or seconds.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "foundation/Custom.h"
#include "tests/foundation/LogCapture.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/car/IRacer.h"

namespace {
class LevelStateTest : public LevelFixture {
protected:
    // Each state event is stored in order, so a test can tell one event from none and from a
    // repeated one.
    std::vector<LevelState> raised;
    // Only the address is used, as the subscriber's identity for removing the handler again.
    int key = 0;
    void SetUp() override {
        LevelFixture::SetUp();
        // Subscribed after the base set-up, so events raised while that runs are not recorded.
        Delegates::OnLevelStateChanged.Subscribe(&key, [this](LevelState s) { raised.push_back(s); });
    }
    void TearDown() override {
        // The handler captures this fixture, so it has to be removed before the fixture object is
        // gone.
        Delegates::OnLevelStateChanged.Unsubscribe(&key);
        LevelFixture::TearDown();
    }
};

// A racer whose progress the test sets.
class FixedRacer : public IRacer {
public:
    explicit FixedRacer(float d) : distance(d) {}
    float distance;
    int rank = 0;
    float ProgressDistance() const override { return distance; }
    void SetRank(int r) override { rank = r; }
};
}  // namespace

// Entry actions by (current state, new state): the event, the stored state, the frame rate, and
// which entries run their one-time actions.
TEST_F(LevelStateTest, EntryActionsTable) {
    TrackRace(ModeClass::Training);
    level->PrepareGameData();
    struct Row {
        LevelState from, to;
        bool demo;
        bool raises;
        LevelState after;
        int frameRate;        // 0: not changed
        bool startActions;    // the Started entry's once-only part (resets the arena offer flag)
    };
    // Entering Initialize or Started sets 60 frames a second for a driver and 30 for a replay.
    // Started over Started raises the event again but skips the once-only part, while Timeout over
    // Timeout is ignored altogether.
    const Row rows[] = {
        {LevelState::GameOver, LevelState::Initialize, false, true, LevelState::Initialize, 60, false},
        {LevelState::GameOver, LevelState::Initialize, true, true, LevelState::Initialize, 30, false},
        {LevelState::Initialize, LevelState::Started, true, true, LevelState::Started, 30, true},
        {LevelState::Timeout, LevelState::Started, false, true, LevelState::Started, 60, true},
        {LevelState::Started, LevelState::Started, false, true, LevelState::Started, 60, false},
        {LevelState::Started, LevelState::Timeout, false, true, LevelState::Timeout, 0, false},
        {LevelState::Timeout, LevelState::Timeout, false, false, LevelState::Timeout, 0, false},
        {LevelState::GameOver, LevelState::GameOver, false, true, LevelState::GameOver, 30, false},
        {LevelState::Started, LevelState::Ready, false, true, LevelState::Ready, 0, false},
    };
    GameObject* panel = GameObject::Create("IngamePanel");
    level->ingamePanel = panel;
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.from) * 10 + static_cast<int>(row.to));
        level->Player = std::make_unique<PlayerComponent>();
        level->Player->demo = row.demo;
        level->levelState = row.from;
        // Both flags start as true, so a reset by the entry shows up and an entry that leaves them
        // alone does too.
        level->arenaRewardedCagrildi = true;
        level->isDrifting = true;
        panel->SetActive(true);
        // 45 is neither of the rates the level sets, so finding it afterwards proves that the
        // entry left the rate alone.
        Time::setTargetFrameRate(45);
        raised.clear();
        level->ChangeLevelState(row.to);
        EXPECT_EQ(raised, row.raises ? std::vector<LevelState>{row.to} : std::vector<LevelState>{});
        EXPECT_EQ(level->levelState, row.after);
        EXPECT_EQ(Time::targetFrameRate(), row.frameRate ? row.frameRate : 45);
        EXPECT_EQ(level->arenaRewardedCagrildi, !row.startActions);
        const bool init = row.to == LevelState::Initialize;
        EXPECT_EQ(level->isDrifting, !init);
        EXPECT_EQ(panel->activeSelf(), !init) << "Initialize hides the in-game panel";
    }
}

// The ranking is a stable sort on progress: equal distances keep their previous order.
TEST_F(LevelStateTest, RankingKeepsThePreviousOrderAtEqualDistance) {
    FixedRacer a(100), b(50), c(50), d(10);
    // From d, c, a, b the sort gives a (100), then c and b (both 50, c was ahead), then d (10).
    // Ranks start at 1, so b is third and c second.
    level->racers = {&d, &c, &a, &b};
    level->Ranking();
    EXPECT_EQ(level->racers, (std::vector<IRacer*>{&a, &c, &b, &d}));
    EXPECT_EQ(std::vector<int>({a.rank, b.rank, c.rank, d.rank}), std::vector<int>({1, 3, 2, 4}));
    c.distance = 50;
    b.distance = 50;
    level->Ranking();
    EXPECT_EQ(level->racers, (std::vector<IRacer*>{&a, &c, &b, &d})) << "a second pass keeps c before b";
    // Half a metre is enough to pass: b at 50.5 goes ahead of c at 50, so a tie keeps the order
    // but a real lead changes it.
    b.distance = 50.5f;
    level->Ranking();
    EXPECT_EQ(b.rank, 2);
    EXPECT_EQ(c.rank, 3);
}

// A pause freezes the clock only three frames later, only while that same pause is in force
// and only when nobody changed the time scale meanwhile.
TEST_F(LevelStateTest, PauseFreezesAfterThreeFramesAndNeverAfterAQuickResume) {
    // Frames one and two leave the scale at 1 and the third sets it to 0. Resuming undoes the
    // freeze and the lower frame rate at once, without waiting for a frame.
    level->OnPaused(true);
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_EQ(Time::targetFrameRate(), 30);
    level->OnPaused(false);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Time::targetFrameRate(), 60);

    level->OnPaused(true);
    Frames(1);
    level->OnPaused(false);
    Frames(5);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the quick resume cancelled the freeze";

    // The first pause is two frames old when it is replaced. One frame later its own freeze would
    // fall due but must not act; two more frames complete the second pause's three.
    level->OnPaused(true);
    Frames(2);
    level->OnPaused(false);
    level->OnPaused(true);  // a new pause: its own three frames
    Frames(1);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "the first pause's freeze does not act for the second";
    Frames(2);
    EXPECT_EQ(Time::timeScale(), 0.0f);
    level->OnPaused(false);

    level->OnPaused(true);
    Time::setTimeScale(0.5f);
    Frames(4);
    EXPECT_EQ(Time::timeScale(), 0.5f) << "a time scale set meanwhile is left alone";
}

// The rewarded pre-request starts after 5 s of race and stops after three failed loads.
TEST_F(LevelStateTest, ThreeFailedRewardedLoadsStopThePreRequests) {
    TrackRace(ModeClass::Training);
    LogCapture log;
    Frames(245);  // 0.02 s frames: 4.9 s
    EXPECT_EQ(log.Count("rewarded cekildi mi? False"), 0) << "not before 5 s";
    // 305 frames make 6.1 s, which passes the 5 s mark and leaves time for more than three tries,
    // so a count of exactly 3 shows that the requests have stopped.
    Frames(60);
    EXPECT_EQ(log.Count("rewarded cekildi mi? False"), 3);
    // The third failure sets the flag that ends the requests and puts the try counter back to 0.
    EXPECT_TRUE(level->rewardedCekildi);
    EXPECT_EQ(level->denendi, 0);
}

// Halves go to the even neighbour, so 2.5 shows 2 but 3.5 shows 4, and 0.5 already shows 0 with
// half a second left. Without a race record the timer reads 0 instead of failing.
TEST_F(LevelStateTest, CountDownTimerRoundsHalvesToEven) {
    EXPECT_EQ(level->CountDownTimer(), 0) << "no record";
    level->PrepareGameData();
    for (auto [seconds, shown] : {std::pair{2.5f, 2}, {3.5f, 4}, {3.4f, 3}, {0.5f, 0}}) {
        level->Data->countDownTimer = seconds;
        EXPECT_EQ(level->CountDownTimer(), shown) << seconds;
    }
}
