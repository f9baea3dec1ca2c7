#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>

#include "engine/save/SaveStore.h"
#include "foundation/Track.h"
#include "frontend/TopMsgUI.h"
#include "profile/UserBase.h"
#include "tests/race/LevelFixture.h"
#include "race/Cup3D.h"
#include "vehicles/replay/ObjectRecorder.h"

namespace {
class GameOverTest : public LevelFixture {};

// A money part that is a random 100..799 when no first cup is paid.
void ExpectRandomPart(int part) {
    EXPECT_GE(part, 100);
    EXPECT_LE(part, 799);
}
}  // namespace

// Career cups pay once per (event, rank): the first gold, then a random amount for the same
// rank; a silver after an earlier gold still pays the silver money once.
TEST_F(GameOverTest, CareerCupMoneyIsPaidOncePerEventAndRank) {
    CareerEvent& event = CareerRace();
    struct Row {
        int rank;
        std::optional<int> cupMoney;  // nothing: the random amount
    };
    const Row rows[] = {{1, 3000}, {1, std::nullopt}, {2, 2000}, {2, std::nullopt}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.rank);
        Cups({1, 3000}, {2, 2000}, {3, 1000}, 0);
        level->Data->rank = row.rank;
        level->Data->lapTimer = 60;
        const int paid = FinishRace();
        EXPECT_EQ(paid, level->Data->money) << "the record holds what was paid";
        if (row.cupMoney) {
            EXPECT_EQ(level->Data->cupMoney, *row.cupMoney);
            EXPECT_EQ(paid, *row.cupMoney);
        } else {
            EXPECT_EQ(level->Data->cupMoney, 0);
            ExpectRandomPart(paid);
        }
        EXPECT_TRUE(gm->HasEventRank(event.id, row.rank));
        EXPECT_EQ(level->success, row.rank == 1) << "only the first place completes a classic event";
    }
}

// A career win saves its money, event, rank and statistics together; when the data directory
// cannot take them, none of them is written, the race's results stay in memory for the session
// and the player is warned.
TEST_F(GameOverTest, CareerGameOverSavesItsRecordsTogether) {
    namespace fs = std::filesystem;
    auto* banner = GameObject::Create("TopMsgUI")->AddComponent<TopMsgUI>();
    CareerEvent& event = CareerRace();
    Cups({1, 3000}, {2, 2000}, {3, 1000}, 0);
    level->Data->rank = 1;
    level->Data->lapTimer = 60;
    // When the race's money is paid, the change is staged: the file still holds the old balance.
    const int before = gm->finance.money;
    int staged = 0;
    Delegates::OnFinanceChanged.Subscribe(this, [&](PriceType) {
        UserFinance f;
        SaveStore(data.path()).Load(UserBase::kFinanceKey, f);
        if (SaveStore::Main().InTransaction() && f.money == before && gm->finance.money > before) ++staged;
    });
    FinishRace();
    Delegates::OnFinanceChanged.Unsubscribe(this);
    EXPECT_EQ(staged, 1);
    const std::string track = gm->Tracks().at(0)->sceneName;
    auto disk = [&] {
        struct {
            UserFinance finance{-1, -1};
            std::vector<UserEvent> events;
            std::vector<UserEventRank> ranks;
            UserStatics statics;
        } d;
        SaveStore store(data.path());
        store.Load(UserBase::kFinanceKey, d.finance);
        store.Load(UserBase::kEventsKey, d.events);
        store.Load(UserBase::kEventRanksKey, d.ranks);
        store.Load(UserBase::kStaticsKey, d.statics);
        return d;
    };
    const auto won = disk();
    EXPECT_EQ(won.finance.money, gm->finance.money);
    ASSERT_EQ(won.events.size(), 1u);
    EXPECT_EQ(won.events[0].events, std::vector<std::string>{event.id});
    ASSERT_EQ(won.ranks.size(), 1u);
    EXPECT_EQ(won.ranks[0].rank, 1);
    ASSERT_EQ(won.statics.trackStats.size(), 1u);
    EXPECT_EQ(won.statics.trackStats[0].track, track);

    const fs::path saves = SaveStore::Main().directory(), kept = saves.string() + ".kept";
    fs::rename(saves, kept);
    std::ofstream(saves) << "not a directory";
    Cups({1, 3000}, {2, 2000}, {3, 1000}, 0);
    level->Data->rank = 2;
    level->Data->lapTimer = 60;
    const int paid = FinishRace();
    EXPECT_GT(paid, 0);
    EXPECT_EQ(gm->finance.money, won.finance.money + paid) << "kept in memory for the session";
    EXPECT_EQ(banner->shownText(), "Could not save your progress.");
    fs::remove(saves);
    fs::rename(kept, saves);
    const auto failed = disk();
    EXPECT_EQ(failed.finance.money, won.finance.money);
    EXPECT_EQ(failed.ranks.size(), 1u);
    EXPECT_EQ(failed.statics.trackStats[0].stats.totalDrift, won.statics.trackStats[0].stats.totalDrift);
}

// Training pays the cup's money on every run that wins one; arena pays its checkpoints and
// drift; the cap is the mode's maximum, 50000 when the level sets none.
TEST_F(GameOverTest, TrainingArenaAndCapsTable) {
    struct Row {
        const char* name;
        ModeClass mode;
        float lapTime;       // training
        int checkpoints;     // arena
        float totalDrift;
        int maxMoney;
        int fixedMoney;      // what is paid besides a random part
        bool randomPart;
    };
    const Row rows[] = {
        {"training bronze", ModeClass::Training, 55, 0, 0, 0, 1000, false},
        {"training bronze again", ModeClass::Training, 55, 0, 0, 0, 1000, false},
        {"training gold", ModeClass::Training, 35, 0, 0, 0, 3000, false},
        {"training no cup", ModeClass::Training, 99, 0, 0, 0, 0, true},
        {"training drift money", ModeClass::Training, 35, 0, 1234, 0, 3000 + 124, false},
        {"arena 7 checkpoints 1234 drift", ModeClass::Arena, 0, 7, 1234, 0, 700 + 124, true},
        {"arena capped", ModeClass::Arena, 0, 7, 1234, 800, 800, false},
        {"training cap 0 is 50000", ModeClass::Training, 35, 0, 0, 0, 50000, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        TrackRace(row.mode);
        const bool huge = row.fixedMoney == 50000;
        if (row.mode == ModeClass::Training)
            Cups({40, huge ? 90000 : 3000}, {50, 2000}, {60, 1000}, row.maxMoney);
        else
            Cups({5000, 3000}, {3000, 2000}, {1000, 1000}, row.maxMoney);
        level->Data->lapTimer = row.lapTime;
        level->Data->totalCheckpoints = row.checkpoints;
        level->Data->totalDrift = row.totalDrift;
        const int paid = FinishRace();
        EXPECT_EQ(paid, level->Data->money);
        if (row.randomPart) {
            ExpectRandomPart(paid - row.fixedMoney);
        } else {
            EXPECT_EQ(paid, row.fixedMoney);
        }
        if (row.mode == ModeClass::Arena) {
            EXPECT_EQ(level->Data->checkpointMoney, row.checkpoints * 100);
        }
        EXPECT_EQ(level->Data->driftMoney, row.totalDrift > 0 ? 124 : 0);
    }
}

// Each board gets the best score known; only the board of the mission's own type can take this
// race's score, and isHiScore follows that board alone.
TEST_F(GameOverTest, LeaderboardTable) {
    const std::string scene = TrackRace(ModeClass::Training)->sceneName;
    Track* track = gm->currentTrack();
    ASSERT_NE(track, nullptr);
    ASSERT_EQ(gm->levelValues()->missionType, MissionType::TimeTrial);
    // A stored best: 50 s and 800 drift points.
    GameData stored;
    stored.gameTime = 50;
    stored.totalDrift = 800;
    gm->UpdateStatics(gm->currentGameMode(), scene, stored);
    const float bestTime = gm->statics.GetBestScore(ScoreType::TimeTrial, scene);
    const float bestDrift = gm->statics.GetBestScore(ScoreType::Drift, scene);
    ASSERT_GT(bestTime, 0);
    ASSERT_GT(bestDrift, 0);

    using Boards = std::vector<Leaderboard>;
    const Leaderboard drift{ScoreType::Drift, 0, "drift", ""}, time{ScoreType::TimeTrial, 0, "time", ""},
        distance{ScoreType::Distance, 0, "distance", ""};
    struct Row {
        const char* name;
        Boards boards;
        float lapTime, totalDrift;
        bool signedIn;
        std::vector<std::pair<std::string, int64_t>> expected;
        bool hiScore;
    };
    const Row rows[] = {
        {"new best time", {time}, 42.5f, 0, true, {{"time", 42500}}, true},
        {"slower than the best submits the best", {time}, 70, 0, true, {{"time", static_cast<int64_t>(bestTime * 1000)}}, false},
        {"mixed list: drift board keeps the stored best", {time, drift}, 42.5f, 2000, true,
         {{"time", 42500}, {"drift", static_cast<int64_t>(bestDrift)}}, true},
        {"mixed list, drift first", {drift, time}, 42.5f, 2000, true,
         {{"drift", static_cast<int64_t>(bestDrift)}, {"time", 42500}}, true},
        {"no board of the mission's type", {drift, distance}, 42.5f, 2000, true,
         {{"drift", static_cast<int64_t>(bestDrift)}}, false},
        {"signed out submits nothing", {time, drift}, 42.5f, 0, false, {}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        track->leaderboards = row.boards;
        services->signedIn = row.signedIn;
        services->submitted.clear();
        level->PrepareGameData();
        level->Data->lapTimer = row.lapTime;
        level->Data->totalDrift = row.totalDrift;
        // The statistics are read before this race is added; keep the stored best in place.
        const float timeBefore = gm->statics.GetBestScore(ScoreType::TimeTrial, scene);
        FinishRace();
        EXPECT_EQ(services->submitted, row.expected);
        EXPECT_EQ(level->Data->isHiScore, row.hiScore);
        if (timeBefore != bestTime) ADD_FAILURE() << "an earlier row changed the stored best";
        gm->statics = UserStatics();
        gm->UpdateStatics(gm->currentGameMode(), scene, stored);
    }
}

// Whatever ends the race again, its result is evaluated and paid once; a new record evaluates again.
TEST_F(GameOverTest, GameOverTwiceEvaluatesOnce) {
    TrackRace(ModeClass::Training);
    Cups({40, 3000}, {50, 2000}, {60, 1000}, 0);
    level->Data->lapTimer = 35;
    EXPECT_EQ(FinishRace(), 3000);
    const int money = gm->finance.money;
    level->ChangeLevelState(LevelState::GameOver);  // already over: no second evaluation
    level->ModeGameOver();                          // the time-up window's cancel path
    EXPECT_EQ(gm->finance.money, money);
    EXPECT_EQ(gm->statics.GetBestScore(ScoreType::TimeTrial, gm->levelTrackName()), 35);

    level->PrepareGameData();
    level->Data->lapTimer = 45;
    EXPECT_EQ(FinishRace(), 2000) << "the next race is evaluated again";
}

// The player's recorder stops one second after the end, unless the level manager is gone by
// then (a scene change): the delayed stop dies with it.
TEST_F(GameOverTest, RecorderStopsASecondLaterAndNotAfterTheManagerIsGone) {
    for (bool destroyFirst : {false, true}) {
        SCOPED_TRACE(destroyFirst);
        if (!level) level = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
        TrackRace(ModeClass::Training);
        level->PrepareGameData();
        auto* recorder = GameObject::Create("Car")->AddComponent<ObjectRecorder>();
        level->Player = std::make_unique<PlayerComponent>();
        level->Player->recorder = recorder;
        recorder->StartNewRecording(0.12f);
        FinishRace();
        Frames(40);  // 0.8 s
        EXPECT_TRUE(recorder->canRecording);
        if (destroyFirst) {
            Object::DestroyImmediate(level->gameObject());
            level = nullptr;
        }
        Frames(20);
        EXPECT_EQ(recorder->canRecording, destroyFirst);
    }
}

// The end of a replay shows the results again (the cup comes back) and pays nothing; the finish
// line crossed in the replay ends it too. A missing cup object is skipped.
TEST_F(GameOverTest, ReplayGameOverShowsTheResultsAgainAndPaysNothing) {
    TrackRace(ModeClass::Training);
    Cups({40, 3000}, {50, 2000}, {60, 1000}, 0);
    GameObject* cup = GameObject::Create("Cup");
    cup->AddComponent<Cup3D>();
    level->cupObj = cup;
    level->Data->lapTimer = 35;
    EXPECT_EQ(FinishRace(), 3000);
    Frames(10);  // past the 0.1 s wait of the results
    EXPECT_TRUE(cup->activeSelf()) << "a gold run shows its cup";

    for (bool byFinishLine : {false, true}) {
        SCOPED_TRACE(byFinishLine);
        level->HideCup();  // the replay start hides it
        level->Player = std::make_unique<PlayerComponent>();
        level->Player->demo = true;
        level->levelState = LevelState::Initialize;
        level->ChangeLevelState(LevelState::Started);
        EXPECT_FALSE(level->resultEvaluated) << "a replay start clears the flag";
        const int money = gm->finance.money;
        if (byFinishLine) level->OnFinishTriggered();
        else Delegates::OnReplayStateChanged.Raise(ReplayState::PlaybackFinished);
        EXPECT_EQ(level->levelState, LevelState::GameOver);
        Frames(10);
        EXPECT_TRUE(cup->activeSelf()) << "the results again";
        EXPECT_EQ(gm->finance.money, money) << "a replay pays nothing";
    }

    level->cupObj = nullptr;
    level->m_cup = nullptr;
    level->Player->demo = false;
    level->PrepareGameData();
    level->Data->lapTimer = 35;
    EXPECT_EQ(FinishRace(), 3000);
    Frames(10);  // no cup object: the sequence skips it
    EXPECT_EQ(level->levelState, LevelState::GameOver);
}

// Achievement candidates: not completed, of this mode or none, sorted by the first condition
// checked at run time or at game over.
TEST_F(GameOverTest, AchievementCandidatesByTheirFirstTimedCondition) {
    TrackRace(ModeClass::Training);
    auto cond = [](AchievementCheckTime t) {
        AchieveCondition c;
        c.checkTime = t;
        return c;
    };
    auto make = [&](const char* id, ModeClass mode, bool done, std::vector<AchieveCondition> conds) {
        Achievement a;
        a.achievementId = id;
        a.mode = mode;
        a.completed = done;
        a.conditions = std::move(conds);
        return a;
    };
    using T = AchievementCheckTime;
    ASSERT_NE(gm->achievementsDB(), nullptr);
    gm->achievementsDB()->achievements = {
        make("runtime", ModeClass::None, false, {cond(T::Runtime)}),
        make("custom then game over", ModeClass::Training, false, {cond(T::Custom), cond(T::GameOver), cond(T::Runtime)}),
        make("done", ModeClass::None, true, {cond(T::Runtime)}),
        make("arena only", ModeClass::Arena, false, {cond(T::Runtime)}),
        make("custom only", ModeClass::None, false, {cond(T::Custom)}),
    };
    level->PrepareAchievements();
    auto ids = [](const std::vector<Achievement*>& list) {
        std::vector<std::string> out;
        for (const Achievement* a : list) out.push_back(a->achievementId);
        return out;
    };
    EXPECT_EQ(ids(level->runtimeAchievements), std::vector<std::string>{"runtime"});
    EXPECT_EQ(ids(level->gameOverAchievements), std::vector<std::string>{"custom then game over"});
}
