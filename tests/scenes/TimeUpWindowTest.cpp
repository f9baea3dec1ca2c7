#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "foundation/MenuTree.h"
#include "frontend/TopMsgUI.h"
#include "race/TimeUpWindowUI.h"
#include "race/TryAgainCounter.h"
#include "scenes/ResultsUIBuilder.h"
#include "scenes/UIKit.h"
#include "services/GameAds.h"
#include "services/RewardedResponse.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/car/VehicleController.h"

// The arena's time-up window as the race scene builds it, on a bare car that has rolled out
// after the countdown ran out (50 frames a second).
namespace {
class TimeUpWindowTest : public LevelFixture {
protected:
    VehicleController* car = nullptr;
    GameObject* window = nullptr;
    TimeUpWindowUI* ui = nullptr;
    double opened = 0;

    void SetUp() override {
        LevelFixture::SetUp();
        PlatformServices::ResetForTests();
        Random::InitState(7);
        TrackRace(ModeClass::Arena);
        GameObject* body = GameObject::Create("Car");
        body->AddComponent<BoxCollider>(Vector3{1.6f, 1, 3});
        car = body->AddComponent<VehicleController>();
        level->Player = std::make_unique<PlayerComponent>();
        level->Player->go = body;
        level->Player->Self = body->transform();
        level->Player->controller = car;
        level->checkpointObj = GameObject::Create("Checkpoint")->transform();
        level->ingamePanel = GameObject::Create("IngamePanel");
        Transform* spawn = GameObject::Create("Spawn")->transform();
        spawn->setPosition({0, 0, 300});
        level->arenaCheckpointSpawns.emplace_back(spawn);
        ResultsUIBuilder::Build(UIKit{}, *level, GameObject::Create("UI"));
        window = level->timeUpPanel->gameObject();
        ui = window->GetComponent<TimeUpWindowUI>();
        level->PrepareGameData();
        level->SpawnCheckpoint();
        level->Data->totalCheckpoints = 3;  // the continue costs 300
        gm->finance.money = 1000;
    }
    void TearDown() override {
        PlatformServices::ResetForTests();
        LevelFixture::TearDown();
    }
    // The countdown ran out and the car stands: the window opens.
    void TimeOut() {
        level->levelState = LevelState::Started;
        level->Data->countDownTimer = 0;
        car->VelocityMagnitude = 0;
        Frames(2);
        ASSERT_EQ(level->levelState, LevelState::Timeout);
        ASSERT_TRUE(level->timeUp());
        opened = Time::time();
    }
    void Until(double seconds) {
        while (Time::time() - opened < seconds - 1e-4) Frames(1);
    }
    GameObject* Child(const std::string& path) {
        Transform* t = window->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    void Press(const std::string& name) { Child(name)->GetComponent<Button>()->OnClick(); }
    std::string CounterText() { return Child("Counter")->GetComponent<TextLabel>()->text(); }
    // A rewarded video of the arena slot ready on the simulated video network.
    void VideoReady(ViewerAction viewer) {
        StartVideoNetwork(viewer);
        for (int i = 0; i < 100 && !GameAds::RewardedReady(GameAds::RewardedSlot::Continue); ++i) Frames(1);
        ASSERT_TRUE(GameAds::RewardedReady(GameAds::RewardedSlot::Continue));
    }
    void StartVideoNetwork(ViewerAction viewer, bool arenaFill = true, bool gameOverFill = true) {
        SimulatedVideoAdNetwork& video = PlatformServices::simulatedVideoAds();
        video.settings().placementFill = {{"rewardedVideoArena", arenaFill}, {"rewardedVideo", gameOverFill}};
        video.settings().startDelay = 0;
        video.settings().video.loadDelay = 0;
        video.settings().video.videoSeconds = 1;
        video.settings().video.skippableAfter = 0.2;
        video.settings().video.closeDelay = 0.1;
        video.settings().video.viewer = viewer;
        video.Initialize("1000000", true);
        GameAds* ads = GameObject::Create(GameAds::mName)->AddComponent<GameAds>();
        ads->RewardedReadyNetwork = GameAds::VIDEO_NETWORK;
        Frames(5);  // the network has started
    }
};

TEST_F(TimeUpWindowTest, WithoutAVideoOnlyThePurchaseAndItsPriceShow) {
    TimeOut();
    Frames(1);
    EXPECT_TRUE(Child("TimeUpPay")->activeInHierarchy());
    EXPECT_FALSE(Child("TimeUpWatchVideo")->activeSelf());
    EXPECT_EQ(Child("TimeUpPay/Price/Amount")->GetComponent<TextLabel>()->text(), "300");
    EXPECT_EQ(CounterText(), "10");

    // The video button pressed anyway (no video by then): purchase mode with the error.
    auto* banner = GameObject::Create("TopMsgUI")->AddComponent<TopMsgUI>();
    ui->WatchVideo();
    EXPECT_TRUE(ui->purchaseMode);
    EXPECT_EQ(banner->shownText(), "No video ad available.");
    EXPECT_EQ(banner->shownType(), TopMsgType::Error);
}

// Idle: 10 shows until 3 s, then the seconds count down; the race ends at about 13 s.
TEST_F(TimeUpWindowTest, TheIdleCountdownEndsTheRaceAtThirteenSeconds) {
    TimeOut();
    Until(2.9);
    EXPECT_EQ(CounterText(), "10");
    Until(4.1);
    EXPECT_EQ(CounterText(), "09");
    Until(11.9);
    EXPECT_EQ(CounterText(), "02");
    Until(12.85);
    EXPECT_EQ(level->levelState, LevelState::Timeout);
    Until(13.15);
    EXPECT_EQ(level->levelState, LevelState::GameOver);
    EXPECT_TRUE(level->resultEvaluated);
}

// The give-up acts only in Timeout, once: the race goes to GameOver and is paid once.
TEST_F(TimeUpWindowTest, GiveUpActsOnlyInTimeoutAndOnce) {
    for (LevelState s : {LevelState::Started, LevelState::Initialize, LevelState::Ready}) {
        level->levelState = s;
        Press("TimeUpGiveUp");
        EXPECT_EQ(level->levelState, s);
        EXPECT_FALSE(level->resultEvaluated);
    }
    TimeOut();
    Frames(1);
    Press("TimeUpGiveUp");
    EXPECT_EQ(level->levelState, LevelState::GameOver);
    ASSERT_TRUE(level->resultEvaluated);
    const int paid = gm->finance.money;
    EXPECT_EQ(paid, 1000 + level->LevelMoney());
    level->levelState = LevelState::Timeout;  // even were the race in Timeout again
    Press("TimeUpGiveUp");
    EXPECT_EQ(level->levelState, LevelState::Timeout) << "the button acted once";
    EXPECT_EQ(gm->finance.money, paid);
}

// The purchase acts only in Timeout and once per opening of the window.
TEST_F(TimeUpWindowTest, PurchasePaysOncePerOpening) {
    level->levelState = LevelState::Started;
    ui->PurchaseContinue();
    EXPECT_EQ(gm->finance.money, 1000) << "not in Timeout";
    EXPECT_EQ(level->levelState, LevelState::Started);

    TimeOut();
    Frames(1);
    Press("TimeUpPay");
    EXPECT_EQ(gm->finance.money, 700);
    EXPECT_EQ(level->levelState, LevelState::Initialize) << "the run continues";
    level->levelState = LevelState::Timeout;  // a press while the window is still closing
    Press("TimeUpPay");
    EXPECT_EQ(gm->finance.money, 700) << "ignored until the window opens again";
    level->levelState = LevelState::Started;
    Frames(60);
    ASSERT_FALSE(window->activeSelf());

    TimeOut();
    Frames(1);
    Press("TimeUpPay");
    EXPECT_EQ(gm->finance.money, 400) << "the reopened window sells again";
}

// A video ready for the arena slot decides both the buttons and that the run can continue.
TEST_F(TimeUpWindowTest, AWatchedVideoContinuesAfterTheOverlay) {
    VideoReady(ViewerAction::Watch);
    gm->finance.money = 0;  // only the video can continue the run
    std::string overlay;
    float hideAfter = 0;
    Delegates::OnSomethingLoading.Subscribe(this, [&](bool on, std::string key, std::string, float, bool, float hide) {
        if (on) overlay = key, hideAfter = hide;
    });
    TimeOut();
    Frames(1);
    EXPECT_TRUE(Child("TimeUpWatchVideo")->activeInHierarchy());
    EXPECT_FALSE(Child("TimeUpPay")->activeSelf());
    Press("TimeUpWatchVideo");
    int frames = 0;
    while (overlay.empty() && frames++ < 500) Frames(1);
    ASSERT_EQ(overlay, "Please wait...");
    EXPECT_FLOAT_EQ(hideAfter, 1.3f);
    EXPECT_EQ(level->levelState, LevelState::Timeout) << "the countdown is held: " << CounterText();
    const float shownAt = Time::realtimeSinceStartup();
    while (level->levelState == LevelState::Timeout && frames++ < 500) Frames(1);
    EXPECT_EQ(level->levelState, LevelState::Initialize);
    EXPECT_NEAR(Time::realtimeSinceStartup() - shownAt, 1.3f, 0.05f);
    EXPECT_EQ(gm->finance.money, 0);
    Delegates::OnSomethingLoading.Unsubscribe(this);
}

// Only a video of the arena's own slot offers the video and makes a continue possible: one of
// the game-over slot alone leaves a player without the money at the game over.
TEST_F(TimeUpWindowTest, TheArenaSlotDecidesTheButtonsAndTheContinue) {
    StartVideoNetwork(ViewerAction::Watch, false, true);
    ASSERT_TRUE(GameAds::RewardedReady(GameAds::RewardedSlot::GameOver));
    ASSERT_FALSE(GameAds::RewardedReady(GameAds::RewardedSlot::Continue));
    gm->finance.money = 1000;
    TimeOut();
    Frames(1);
    EXPECT_TRUE(Child("TimeUpPay")->activeInHierarchy()) << "the money pays";
    EXPECT_FALSE(Child("TimeUpWatchVideo")->activeSelf());
    Press("TimeUpGiveUp");
    Frames(80);

    level->PrepareGameData();
    gm->finance.money = 0;
    level->levelState = LevelState::Started;
    level->Data->countDownTimer = 0;
    car->VelocityMagnitude = 0;
    Frames(3);
    EXPECT_EQ(level->levelState, LevelState::GameOver) << "no continue to offer";
    EXPECT_FALSE(level->timeUp());
}

// A skipped video: after the overlay the purchase shows and the countdown starts again from
// 10, 3 s later.
TEST_F(TimeUpWindowTest, ASkippedVideoFallsBackToThePurchaseWithAFullCountdown) {
    VideoReady(ViewerAction::Skip);
    TimeOut();
    Until(5);
    ASSERT_EQ(CounterText(), "08");
    Press("TimeUpWatchVideo");
    Frames(1);
    EXPECT_EQ(CounterText(), "08") << "held: the label keeps its text";
    int frames = 0;
    while (!ui->purchaseMode && frames++ < 1000) Frames(1);
    ASSERT_TRUE(ui->purchaseMode);
    EXPECT_TRUE(Child("TimeUpPay")->activeInHierarchy());
    EXPECT_FALSE(Child("TimeUpWatchVideo")->activeSelf());
    opened = Time::time();
    Until(2.9);
    EXPECT_EQ(level->levelState, LevelState::Timeout);
    Until(4.1);
    EXPECT_EQ(CounterText(), "09");
}

// The continue 1.3 s after the video checks that the window, the level manager and the
// time-out are all still there.
TEST_F(TimeUpWindowTest, TheDelayedContinueChecksWhatIsLeft) {
    TimeOut();
    Frames(1);
    ui->OnRewardedComplete("videoads", RewardedResponse::Completed);
    Frames(10);
    Press("TimeUpGiveUp");  // the run ended meanwhile
    ASSERT_EQ(level->levelState, LevelState::GameOver);
    Frames(80);
    EXPECT_EQ(level->levelState, LevelState::GameOver) << "no continue out of GameOver";

    level->PrepareGameData();
    TimeOut();
    Frames(1);
    ui->OnRewardedComplete("videoads", RewardedResponse::Completed);
    Object::Destroy(window);
    Frames(80);
    EXPECT_EQ(level->levelState, LevelState::Timeout) << "the window went: no continue";

    GameObject* other = GameObject::Create("Window");
    auto* orphan = other->AddComponent<TimeUpWindowUI>();
    orphan->OnRewardedComplete("videoads", RewardedResponse::Completed);
    Object::Destroy(level->gameObject());
    Frames(80);  // the level manager went: nothing to continue, nothing breaks
    EXPECT_EQ(LevelManager::Instance, nullptr);
}
}  // namespace
