#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "foundation/MenuTree.h"
#include "race/TryAgainCancelButton.h"
#include "race/TryAgainCounter.h"
#include "services/GameAds.h"
#include "tests/foundation/LogCapture.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/car/VehicleController.h"

namespace {
// An arena race on a bare car at the origin facing +z (its speed set by hand), a checkpoint
// object, positions along the z axis and the time-up window; the first checkpoint is placed.
class ArenaTest : public LevelFixture {
protected:
    VehicleController* car = nullptr;
    Collider* carBody = nullptr;
    GameObject* timeUpWindow = nullptr;

    void SetUp() override {
        LevelFixture::SetUp();
        PlatformServices::ResetForTests();
        Random::InitState(7);
        TrackRace(ModeClass::Arena);
        GameObject* root = GameObject::Create("Car");
        carBody = root->AddComponent<BoxCollider>(Vector3{1.6f, 1, 3});
        car = root->AddComponent<VehicleController>();
        level->Player = std::make_unique<PlayerComponent>();
        level->Player->go = root;
        level->Player->Self = root->transform();
        level->Player->controller = car;
        level->checkpointObj = GameObject::Create("Checkpoint")->transform();
        level->ingamePanel = GameObject::Create("IngamePanel");
        timeUpWindow = GameObject::Create("TimeUp");
        timeUpWindow->SetActive(false);
        level->timeUpPanel = timeUpWindow->AddComponent<MenuTree>();
        level->PrepareGameData();
        level->SpawnCheckpoint();  // the first one, at its scene position
    }
    void TearDown() override {
        PlatformServices::ResetForTests();
        LevelFixture::TearDown();
    }
    // Candidate positions at these z (metres ahead of the car; negative: behind it).
    void Positions(const std::vector<float>& zs) {
        level->arenaCheckpointSpawns.clear();
        for (float z : zs) {
            Transform* t = GameObject::Create("Spawn")->transform();
            t->setPosition({0, 0, z});
            level->arenaCheckpointSpawns.emplace_back(t);
        }
    }
    // Places the next checkpoint; returns the seconds it added.
    float Place() {
        const float before = level->Data->countDownTimer;
        level->SpawnCheckpoint();
        return level->Data->countDownTimer - before;
    }
    // The race timed out and the car has rolled to `speed` m/s.
    void TimedOut(float speed) {
        level->levelState = LevelState::Started;
        level->Data->countDownTimer = 0;
        car->VelocityMagnitude = speed;
        Frames(1);
        ASSERT_EQ(level->levelState, LevelState::Timeout);
        if (speed < 1) Frames(1);  // rolled out: the continue check
    }
    // Makes a rewarded video of the continue slot ready on the video network.
    void RewardedReady() {
        SimulatedVideoAdNetwork& video = PlatformServices::simulatedVideoAds();
        video.settings().startDelay = 0;
        video.settings().video.loadDelay = 0;
        video.Initialize("1000000", true);
        GameAds* ads = GameObject::Create(GameAds::mName)->AddComponent<GameAds>();
        ads->RewardedReadyNetwork = GameAds::VIDEO_NETWORK;
        for (int i = 0; i < 100 && !GameAds::RewardedReady(GameAds::RewardedSlot::Continue); ++i) Frames(1);
        ASSERT_TRUE(GameAds::RewardedReady(GameAds::RewardedSlot::Continue));
    }
};
}  // namespace

// The multiplier shrinks at every 5th, 10th and 15th checkpoint (15 before 10 before 5) and no
// longer once it is 0.25 or less.
TEST_F(ArenaTest, MultiplierByCheckpointCount) {
    Positions({300});
    struct Row {
        int reached;
        float before, after;
    } rows[] = {{4, 1, 1}, {5, 1, 0.75f}, {10, 1, 0.85f}, {15, 1, 0.9f}, {20, 1, 0.85f},
                {30, 1, 0.9f}, {5, 0.25f, 0.25f}, {5, 0.3f, 0.225f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.reached);
        level->Data->totalCheckpoints = row.reached;
        level->carpan = row.before;
        level->lastCheckpont = nullptr;
        Place();
        EXPECT_FLOAT_EQ(level->carpan, row.after);
    }
}

// The bonus is 0.06 s per metre times the multiplier, at least 5..7 s, and 3 s more for a
// checkpoint behind the car; the checkpoint moves to the chosen position.
TEST_F(ArenaTest, TimeBonusByDistanceFactorAndHeading) {
    struct Row {
        float z, factor, low, high;
    } rows[] = {{300, 1, 18, 18}, {-300, 1, 21, 21}, {300, 0.5f, 9, 9}, {130, 0.25f, 5, 7}, {-130, 0.25f, 8, 10}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.z);
        Positions({row.z});
        level->carpan = row.factor;
        const float bonus = Place();
        EXPECT_GE(bonus, row.low - 1e-3f);
        EXPECT_LE(bonus, row.high + 1e-3f);
        EXPECT_EQ(level->ind, 0);
        EXPECT_FLOAT_EQ(level->checkpointObj->position().z, row.z);
    }
}

// Only positions more than 120 m from the car, other than the current one, are drawn, and all
// of those are drawn in time.
TEST_F(ArenaTest, NearAndCurrentPositionsAreNeverChosen) {
    Positions({60, 300, 500, -400, 119});
    std::set<int> drawn;
    int previous = -1;
    for (int i = 0; i < 60; ++i) {
        Place();
        EXPECT_NE(level->ind, 0) << "60 m from the car";
        EXPECT_NE(level->ind, 4) << "119 m from the car";
        EXPECT_NE(level->ind, previous) << "the current position";
        previous = level->ind;
        drawn.insert(level->ind);
    }
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3}));
}

// With no position far enough (or only the current one), the checkpoint goes to position 0
// as if it were 200 m away: at least 12 s times the factor.
TEST_F(ArenaTest, NoFarPositionFallsBackToTheFirst) {
    struct Row {
        const char* name;
        std::vector<float> zs;
        int current;  // index of the current position, -1: none
        float factor, low, high;
    } rows[] = {
        {"all near", {50, 100, 30}, -1, 1, 12, 12},
        {"only the current one is far", {80, 300}, 1, 1, 12, 12},
        {"factor 0.5", {50, 100}, -1, 0.5f, 6, 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        Positions(row.zs);
        level->lastCheckpont = row.current < 0 ? nullptr : level->arenaCheckpointSpawns[row.current];
        level->carpan = row.factor;
        const float bonus = Place();
        EXPECT_EQ(log.Count("checkpoint icin yer bulunamadi"), 1);
        EXPECT_EQ(level->ind, 0);
        EXPECT_FLOAT_EQ(level->checkpointObj->position().z, row.zs[0]);
        EXPECT_GE(bonus, row.low - 1e-3f);
        EXPECT_LE(bonus, row.high + 1e-3f);
    }
}

// The continue costs 100 money per checkpoint reached (at least 100), only in a time-out, and
// adds a tenth of the distance to the checkpoint in seconds, at least 10.
TEST_F(ArenaTest, ContinuePriceAndTime) {
    struct PriceRow {
        LevelState state;
        int reached, price;
    } prices[] = {{LevelState::Timeout, 0, 100}, {LevelState::Timeout, 7, 700}, {LevelState::Started, 7, 0}};
    for (const PriceRow& row : prices) {
        SCOPED_TRACE(row.reached);
        level->levelState = row.state;
        level->Data->totalCheckpoints = row.reached;
        const PriceGroup p = level->CalculateContinuePrice();
        EXPECT_EQ(p.type, PriceType::Money);
        EXPECT_EQ(p.amount, row.price);
    }
    for (auto [z, seconds] : {std::pair{50.0f, 10.0f}, {300.0f, 30.0f}, {0.0f, 10.0f}}) {
        level->checkpointObj->setPosition({0, 0, z});
        EXPECT_FLOAT_EQ(level->CalculateContinueTime(), seconds) << z;
    }
}

// A checkpoint reached while the timed-out car rolls out adds its bonus and resumes the race:
// the time-up window never opens, even once the car stops.
TEST_F(ArenaTest, CheckpointDuringTheRollOutResumesTheRace) {
    Positions({300});
    gm->finance.money = 5000;
    TimedOut(5);
    Frames(3);
    EXPECT_EQ(level->levelState, LevelState::Timeout) << "still rolling";
    EXPECT_FALSE(level->timeUp());
    level->OnCheckpointTriggered(carBody);
    EXPECT_EQ(level->Data->totalCheckpoints, 1);
    EXPECT_NEAR(level->Data->countDownTimer, 18, 1e-3f);
    EXPECT_EQ(level->levelState, LevelState::Started);
    car->VelocityMagnitude = 0;
    Frames(50);
    EXPECT_EQ(level->levelState, LevelState::Started);
    EXPECT_FALSE(level->timeUp());
    EXPECT_NEAR(level->Data->countDownTimer, 17, 0.05f) << "the clock runs again";
}

// Once the car is below 1 m/s the continue is offered when a rewarded video is ready or the
// price is affordable; otherwise the race ends.
TEST_F(ArenaTest, StoppedCarGetsTheOfferOrTheEnd) {
    struct Row {
        const char* name;
        bool rewarded;
        int money;
        bool offered;
    } rows[] = {{"video, no money", true, 0, true}, {"money for the price", false, 100, true}, {"neither", false, 99, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.rewarded) RewardedReady();
        gm->finance.money = row.money;
        level->PrepareGameData();
        TimedOut(1.5f);
        Frames(5);
        EXPECT_FALSE(level->timeUp()) << "the car still rolls";
        EXPECT_EQ(level->CanContinuePlaying(), row.offered);
        car->VelocityMagnitude = 0.9f;
        Frames(1);
        EXPECT_EQ(level->timeUp(), row.offered);
        EXPECT_EQ(level->levelState, row.offered ? LevelState::Timeout : LevelState::GameOver);
        if (GameAds::Instance) Object::DestroyImmediate(GameAds::Instance->gameObject());
        PlatformServices::ResetForTests();
        level->TimeUp(false);
    }
}

// Paying for the continue takes the price, adds the continue time and restarts with the start
// lights; a price the player cannot pay ends the race instead.
TEST_F(ArenaTest, PurchaseContinuesOrEnds) {
    level->counterWindow = GameObject::Create("Counter");
    level->counterWindow->SetActive(false);
    level->checkpointObj->setPosition({0, 0, 300});
    level->Data->totalCheckpoints = 3;
    gm->finance.money = 1000;
    TimedOut(0);
    ASSERT_TRUE(level->timeUp());
    level->PurchaseContinue();
    EXPECT_EQ(gm->finance.money, 700);
    EXPECT_NEAR(level->Data->countDownTimer, 30, 1e-3f);
    EXPECT_EQ(level->levelState, LevelState::Initialize);
    EXPECT_FALSE(level->timeUp());
    EXPECT_TRUE(level->counterWindow->activeSelf()) << "the start lights";

    gm->finance.money = 1000;
    TimedOut(0);
    ASSERT_TRUE(level->timeUp());
    gm->finance.money = 299;  // spent meanwhile
    level->PurchaseContinue();
    EXPECT_EQ(gm->finance.money - level->LevelMoney(), 299) << "nothing taken; the run is paid";
    EXPECT_EQ(level->levelState, LevelState::GameOver);
}

// The give-up ends the run there: it is paid once, and neither the stopped car, the idle
// window's counter nor a later game over evaluates it again. Evaluated without a state change
// (the game-over routine alone), the stopped car no longer reopens the offer either.
TEST_F(ArenaTest, GiveUpEvaluatesOnce) {
    for (bool viaButton : {true, false}) {
        SCOPED_TRACE(viaButton);
        level->PrepareGameData();
        level->Data->totalCheckpoints = 4;
        gm->finance.money = 1000;
        TimedOut(0);
        ASSERT_TRUE(level->timeUp());
        const int before = gm->finance.money;
        if (viaButton) {
            auto* cancel = GameObject::Create("GiveUp")->AddComponent<TryAgainCancelButton>();
            cancel->OnClick();
            EXPECT_EQ(level->levelState, LevelState::GameOver);
        } else {
            level->ModeGameOver();
            level->TimeUp(false);  // the results window took its place
        }
        const int paid = gm->finance.money - before;
        EXPECT_GE(paid, 400 + 100);
        EXPECT_LE(paid, 400 + 799);
        Frames(100);
        level->ChangeLevelState(LevelState::GameOver);
        EXPECT_EQ(gm->finance.money - before, paid);
        EXPECT_FALSE(level->timeUp());
    }
}

// The give-up does nothing while racing; the idle window ends a timed-out run 13 s after it
// opened (3 s of grace, 10 s counted), but not one that has continued meanwhile.
TEST_F(ArenaTest, CancelWaitsForTheTimeOutAndTheIdleWindowEndsIt) {
    level->levelState = LevelState::Started;
    GameObject::Create("GiveUp")->AddComponent<TryAgainCancelButton>()->OnClick();
    EXPECT_EQ(level->levelState, LevelState::Started);

    auto* counter = GameObject::Create("Counter", timeUpWindow->transform())->AddComponent<TryAgainCounter>();
    gm->finance.money = 1000;
    TimedOut(0);
    ASSERT_TRUE(level->timeUp());
    Frames(50 * 12);
    EXPECT_EQ(level->levelState, LevelState::Timeout);
    EXPECT_LT(counter->m_time, 2);
    Frames(50 * 2);
    EXPECT_EQ(level->levelState, LevelState::GameOver);

    level->PrepareGameData();
    gm->finance.money = 1000;
    TimedOut(0);
    ASSERT_TRUE(level->timeUp());
    counter->StopCounter();  // a video plays
    Frames(50 * 20);
    EXPECT_EQ(level->levelState, LevelState::Timeout);
    EXPECT_FLOAT_EQ(counter->m_time, 10);
}

// Below 6 s left the arena asks once for a rewarded video of its continue slot per Started
// phase: again after a checkpoint reached in the roll-out has resumed the race.
TEST_F(ArenaTest, ContinueVideoIsRequestedOncePerStartedPhase) {
    Positions({100});  // too near: the fallback's 12 s
    int& requests = GameAds::rewardedRequests[static_cast<int>(GameAds::RewardedSlot::Continue)];
    requests = 0;
    level->levelState = LevelState::Started;
    level->Data->countDownTimer = 6.5f;
    car->VelocityMagnitude = 5;
    Frames(20);
    EXPECT_EQ(requests, 0) << "more than 6 s left";
    Frames(50);
    EXPECT_EQ(requests, 1);
    EXPECT_EQ(level->levelState, LevelState::Started);
    Frames(300);
    ASSERT_EQ(level->levelState, LevelState::Timeout);
    EXPECT_EQ(requests, 1) << "once in this phase";
    level->OnCheckpointTriggered(carBody);
    ASSERT_EQ(level->levelState, LevelState::Started);
    Frames(50 * 5);
    EXPECT_EQ(requests, 1) << "12 s added: more than 6 s left";
    Frames(50 * 2);
    EXPECT_EQ(requests, 2) << "the resumed phase asks again";
}
