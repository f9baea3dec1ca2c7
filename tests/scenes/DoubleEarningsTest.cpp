// The results window's double-earnings button as the race scene builds it, on a training race
// that earned 1200, with a rewarded video of the game-over slot on the simulated video network
// (50 frames a second; the network's times run on the same clock). Tapped for real.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchInputBridge.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/CountToValue.h"
#include "foundation/MenuTree.h"
#include "frontend/TopMsgUI.h"
#include "profile/UserFinance.h"
#include "race/WatchAdGet2x.h"
#include "scenes/ResultsUIBuilder.h"
#include "scenes/UIKit.h"
#include "services/GameAds.h"
#include "tests/foundation/LogCapture.h"
#include "tests/race/LevelFixture.h"

namespace {
constexpr int kRaceMoney = 1200;
constexpr int kBalance = 5000;

class DoubleEarningsTest : public LevelFixture {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        PlatformServices::ResetForTests();
        TouchInputBridge::Install();
        TrackRace(ModeClass::Training);
        GameObject* ui = GameObject::Create("UI");
        ui->AddComponent<ScreenRoot>();
        ui->AddComponent<TouchRouter>();
        ResultsUIBuilder::Build(UIKit{}, *level, ui);
        top = GameObject::Create("TopMsgUI")->AddComponent<TopMsgUI>();
        level->PrepareGameData();
        level->Data->money = kRaceMoney;
        gm->finance.money = kBalance;
    }
    void TearDown() override {
        PlatformServices::ResetForTests();
        LevelFixture::TearDown();
    }
    // The video network started with the game-over placement filled or not.
    void VideoNetwork(bool fill, ViewerAction viewer = ViewerAction::Watch) {
        SimulatedVideoAdNetwork& video = PlatformServices::simulatedVideoAds();
        video.settings().placementFill = {{"rewardedVideo", fill}};
        video.settings().startDelay = 0;
        video.settings().video.loadDelay = 0;
        video.settings().video.videoSeconds = 1;
        video.settings().video.skippableAfter = 0.2;
        video.settings().video.closeDelay = 0.1;
        video.settings().video.viewer = viewer;
        video.Initialize("1000000", true);
        GameAds* ads = GameObject::Create(GameAds::mName)->AddComponent<GameAds>();
        ads->RewardedReadyNetwork = GameAds::VIDEO_NETWORK;
        Frames(5);
    }
    static SimulatedVideoAdNetwork& video() { return PlatformServices::simulatedVideoAds(); }
    // The race is over: the results window opens and the button starts.
    void Results() {
        level->GameOver();
        Frames(2);
        offer = Child("TrainingResults/DoubleEarnings")->GetComponent<WatchAdGet2x>();
        ASSERT_NE(offer, nullptr);
    }
    GameObject* Child(const std::string& path) const {
        Transform* t = level->gameOverPanel->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    std::string Text(const std::string& path) const {
        GameObject* go = Child(path);
        return go ? go->GetComponent<TextLabel>()->text() : "<missing " + path + ">";
    }
    bool ButtonShown() const { return Child("TrainingResults/DoubleEarnings")->activeSelf(); }
    bool ButtonEnabled() const { return Child("TrainingResults/DoubleEarnings")->GetComponent<Button>()->isEnabled(); }
    bool OldTotalShown() const { return Child("TrainingResults/TotalMoney")->activeSelf(); }
    bool FinalTotalShown() const { return Child("TrainingResults/DoubledTotal")->activeSelf(); }
    std::string FinalTotal() const { return Text("TrainingResults/DoubledTotal/TotalMoney"); }
    void Tap() {
        LogCapture log;
        ASSERT_TRUE(TouchInputBridge::Tap("DoubleEarnings"));
        for (const auto& l : log.lines) EXPECT_EQ(l.text.find("covered"), std::string::npos) << l.text;
        Frames(1);
    }
    // Frames until `done` or `seconds` of game time; the seconds it took.
    double Until(const std::function<bool()>& done, double seconds = 10) {
        const double start = Time::unscaledTime();
        while (!done() && Time::unscaledTime() - start < seconds) Frames(1);
        EXPECT_TRUE(done());
        return Time::unscaledTime() - start;
    }
    void For(double seconds) {
        const double start = Time::unscaledTime();
        while (Time::unscaledTime() - start < seconds - 1e-4) Frames(1);
    }
    int DiskMoney() const {
        SaveStore disk(data.path());
        UserFinance finance;
        disk.Load(UserBase::kFinanceKey, finance);
        return finance.money;
    }

    TopMsgUI* top = nullptr;
    WatchAdGet2x* offer = nullptr;
};
}  // namespace

// Opened with a video ready, the offer is taken at once; without one it asks for a video and,
// none coming, withdraws: the plain total counts up where the button and old total were.
TEST_F(DoubleEarningsTest, OfferAtTheStartFollowsTheVideosReadiness) {
    for (bool ready : {true, false}) {
        SCOPED_TRACE(ready ? "ready" : "no video");
        TearDown();
        SetUp();
        VideoNetwork(ready);
        Results();
        EXPECT_EQ(Text("TrainingResults/DoubleEarnings/Label"), "2,400") << "twice the race's money";
        if (ready) {
            EXPECT_TRUE(ButtonShown());
            EXPECT_TRUE(ButtonEnabled());
            EXPECT_TRUE(OldTotalShown());
            EXPECT_FALSE(FinalTotalShown());
            continue;
        }
        EXPECT_FALSE(ButtonShown());
        EXPECT_FALSE(OldTotalShown());
        EXPECT_TRUE(FinalTotalShown());
        For(2);
        EXPECT_EQ(FinalTotal(), "1,200");
        EXPECT_EQ(gm->finance.money, kBalance);
    }
}

// Watched to the end: the race's 1200 is paid when the video reports it, before the screen
// changes 1.5 s later; the doubled total then counts to 2400 from 0.1 s on. Paid once only.
TEST_F(DoubleEarningsTest, CompletedVideoPaysFirstThenCountsToTheDoubledTotal) {
    VideoNetwork(true);
    Results();
    Tap();
    EXPECT_EQ(video().calls().Count("Show"), 1);
    Until([&] { return gm->finance.money != kBalance; });
    EXPECT_EQ(gm->finance.money, kBalance + kRaceMoney);
    EXPECT_EQ(DiskMoney(), kBalance + kRaceMoney) << "saved with the payment";
    EXPECT_TRUE(offer->paid());
    EXPECT_TRUE(ButtonShown()) << "the screen changes after the wait";
    EXPECT_FALSE(ButtonEnabled()) << "no second video once paid";

    const double wait = Until([&] { return FinalTotalShown(); });
    EXPECT_NEAR(wait, WatchAdGet2x::kResultWait, 0.05);
    EXPECT_FALSE(ButtonShown());
    EXPECT_FALSE(OldTotalShown());
    EXPECT_EQ(top->shownText(), WatchAdGet2x::completedVideo);
    EXPECT_EQ(top->shownType(), TopMsgType::Info);
    auto* counter = Child("TrainingResults/DoubledTotal/TotalMoney")->GetComponent<CountToValue>();
    For(0.06);
    EXPECT_EQ(counter->score, 0) << "the count waits 0.1 s";
    For(0.2);
    EXPECT_GT(counter->score, 0);
    EXPECT_LT(counter->score, 2 * kRaceMoney);
    For(counter->duration);
    EXPECT_EQ(FinalTotal(), "2,400");

    offer->OnClick();
    offer->RewardedFinish("videoads", RewardedResponse::Completed);
    For(2);
    EXPECT_EQ(gm->finance.money, kBalance + kRaceMoney) << "paid at most once";
}

// A skipped or failed video: its message after 1.5 s, then half a second later a new request;
// none can be loaded now, so the button goes and the plain 1200 shows. Nothing is paid.
TEST_F(DoubleEarningsTest, UncompletedVideoRetriesThenWithdrawsTheOffer) {
    const struct {
        const char* what;
        ViewerAction viewer;
        bool showFails;
        const char* message;
    } rows[] = {
        {"skipped", ViewerAction::Skip, false, WatchAdGet2x::uncomplete},
        {"failed", ViewerAction::Watch, true, WatchAdGet2x::tryagain},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        VideoNetwork(true, row.viewer);
        video().settings().showFails = row.showFails;
        Results();
        Tap();
        Until([&] { return !top->shownText().empty(); });
        EXPECT_EQ(top->shownText(), row.message);
        EXPECT_EQ(top->shownType(), TopMsgType::Error);
        video().settings().placementFill = {{"rewardedVideo", false}};
        For(0.45);
        EXPECT_TRUE(ButtonShown()) << "the new request comes 0.5 s after the message";
        For(0.1);
        EXPECT_FALSE(ButtonShown());
        EXPECT_FALSE(OldTotalShown());
        EXPECT_TRUE(FinalTotalShown());
        For(2);
        EXPECT_EQ(FinalTotal(), "1,200");
        EXPECT_EQ(gm->finance.money, kBalance);
        EXPECT_FALSE(offer->paid());
    }
}

// Tapped when the video is no longer ready: the player is asked to try again, nothing shows.
TEST_F(DoubleEarningsTest, TapWithoutAReadyVideoSaysTryAgain) {
    VideoNetwork(true);
    Results();
    video().settings().placementFill = {{"rewardedVideo", false}};
    Tap();
    EXPECT_EQ(top->shownText(), WatchAdGet2x::tryagain);
    EXPECT_EQ(top->shownType(), TopMsgType::Error);
    EXPECT_EQ(video().calls().Count("Show"), 0);
    EXPECT_TRUE(ButtonShown());
}

// The results screen goes while the video plays: the completed video is still paid, once.
TEST_F(DoubleEarningsTest, ScreenGoneDuringTheVideoStillPays) {
    VideoNetwork(true);
    Results();
    Tap();
    GameObject::Destroy(level->gameOverPanel->gameObject());
    Frames(1);
    Until([&] { return gm->finance.money != kBalance; });
    For(3);
    EXPECT_EQ(gm->finance.money, kBalance + kRaceMoney);
}
