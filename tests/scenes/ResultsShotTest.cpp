// The game-over window's result panel of each mode and the time-up window, drawn offscreen over
// a real track at 16:9 and 4:3 and written to results_*.png in the build directory.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "ShotHelpers.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/MenuTree.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "race/GameManager.h"
#include "race/Intro.h"
#include "race/LevelManager.h"
#include "scenes/ResultsUIBuilder.h"
#include "scenes/UIKit.h"
#include "services/GameAds.h"
#include "tests/scenes/RaceShotFixture.h"

namespace {
// Builds the windows a race of a given mode ends with, feeds them made-up results and checks what
// they show. Each test calls Windows first, since that replaces `lm->Data`, then fills in the data
// or the level state, calls GameOver or TimeUp and lets Settle run out the animations. Only then
// does it take the screenshot and read labels and pixels. Labels are looked up by path below the
// level manager's panels, and pixels by UI coordinates.
class ResultsShotTest : public RaceShotFixture {
protected:
    ResultsShotTest() : RaceShotFixture("results_") {}
    // Unlike StandInManager, this leaves the manager enabled. Its settings are assigned before the
    // single frame runs, so they are in place when it first updates, and Windows can then look up
    // modes through it.
    void SetUp() override {
        RaceShotFixture::SetUp();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        Frames(1);
    }
    // Platform services are reset first, so the simulated ad network that the video test sets up
    // does not reach the next test.
    void TearDown() override {
        PlatformServices::ResetForTests();
        RaceShotFixture::TearDown();
    }
    // The windows as a race of that mode builds them, over the loaded scene's own.
    void Windows(ModeClass mode) {
        // Creates the mode whose type matches. If the database has none, nothing is created and
        // the assertion below reports it.
        for (ModeCore* core : gm->modeDB()->modes)
            if (core->modeType == mode) gm->CreateMode(core);
        ASSERT_EQ(gm->currentGameMode(), mode);
        // The scene's own windows are hidden while the level manager's fields still lead to them,
        // because the builder is handed the same level manager further down.
        if (lm->gameOverPanel) lm->gameOverPanel->gameObject()->SetActive(false);
        if (lm->ingamePanel) lm->ingamePanel->SetActive(false);
        // The race as it stands at its end: the fade cover and the start lights are gone.
        if (lm->intro) lm->intro->gameObject()->SetActive(false);
        if (lm->counterWindow) lm->counterWindow->SetActive(false);
        GameObject* root = GameObject::Create("Results Root");
        root->AddComponent<ScreenRoot>();
        root->AddComponent<TouchRouter>();
        ResultsUIBuilder::Build(UIKit{}, *lm, root);
        // Fresh data, so whatever a test leaves unset keeps its default. A reference to the data
        // must be taken after this line, since the old object is destroyed here.
        lm->Data = std::make_unique<GameData>();
    }
    // Waits by the engine's clock, one frame at a time, so it can overshoot by up to a frame and
    // would not return if that clock stood still.
    void Settle(double seconds) {
        const double start = Time::time();
        while (Time::time() - start < seconds) Frames(1);
    }
    // A path that leads nowhere comes back as readable text, so the comparison fails with the path
    // in its message instead of following a null pointer. It does not ask whether the label is
    // visible; ShownTotal does.
    std::string Text(const std::string& path) const {
        Transform* t = lm->gameOverPanel->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<TextLabel>()->text() : "<missing " + path + ">";
    }
    // The total a panel shows: its own label, or the final total that took its place once the
    // double-earnings offer was taken or withdrawn.
    std::string ShownTotal(const std::string& panel, const std::string& name) const {
        // For "ArenaResults" and "TotalMoney" this tries ArenaResults/TotalMoney, then
        // ArenaResults/DoubledTotal/TotalMoney. A label counts only if its parents are active too,
        // so one inside a hidden group is passed over.
        for (const std::string& path : {panel + "/" + name, panel + "/DoubledTotal/" + name}) {
            Transform* t = lm->gameOverPanel->transform()->Find(path);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject()->GetComponent<TextLabel>()->text();
        }
        return "<no total shown in " + panel + ">";
    }
    // A warm, bright pixel: the gold of the money and the coins.
    static bool Golden(const uint8_t* p) { return p[0] > 170 && p[1] > 120 && p[2] < 120; }
};
}  // namespace

TEST_P(ResultsShotTest, ArenaPanel) {
    Windows(ModeClass::Arena);
    GameData& d = *lm->Data;
    d.missionType = MissionType::Drift;
    d.totalCheckpoints = 12;
    d.totalDrift = 5300;
    d.checkpointMoney = 1200;
    d.driftMoney = 530;
    // The two amounts above come to 1,730, so a label reading 2,430 shows that the total comes
    // from this field and not from those two alone.
    d.money = 2430;
    d.isHiScore = true;
    lm->GameOver();
    // The steps add up to 3.1 s, which leaves 0.9 s to spare; a shot taken during the count would
    // show a smaller total.
    Settle(4);  // 1 s, 0.6 s, then the count's 1.5 s
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("arena")));
    EXPECT_EQ(Text("ArenaResults/CheckpointScore"), "12");
    EXPECT_EQ(ShownTotal("ArenaResults", "TotalMoney"), "2,430");
    Image img = RenderSystem::ReadPixels();
    EXPECT_TRUE(Golden(Px(img, 210, 140))) << "the new-record star";
}

TEST_P(ResultsShotTest, TrainingPanel) {
    Windows(ModeClass::Training);
    GameData& d = *lm->Data;
    d.missionType = MissionType::TimeTrial;
    d.gameTime = 83.25f;
    d.totalDrift = 1500;
    d.cupMoney = 700;
    d.driftMoney = 150;
    d.money = 850;
    d.cup = CupType::Silver;
    d.wonCup = true;
    lm->GameOver();
    // The steps add up to 2.9 s, so the count has been finished for about 0.3 s.
    Settle(3.2);  // 1 s, 0.4 s, then the count's 1.5 s
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("training")));
    EXPECT_EQ(ShownTotal("TrainingResults", "TotalMoney"), "850");
    Image img = RenderSystem::ReadPixels();
    const uint8_t* cup = Px(img, -330, 140);
    // Gold has little blue, so a high blue value rules it out, and the next check wants red and
    // blue close together, as in grey. A pixel of 190, 195, 205 passes both; 220, 170, 60 fails
    // both.
    EXPECT_GT(cup[2], 140) << "the silver cup, not gold";
    EXPECT_LT(std::abs(cup[0] - cup[2]), 60);
}

// An uncompleted race must show its rank under the Failed group, with 4 written as "4th", and
// still offer the NEXT button.
TEST_P(ResultsShotTest, CareerPanelOfALostRace) {
    Windows(ModeClass::Career);
    GameData& d = *lm->Data;
    d.missionType = MissionType::Classic;
    d.rank = 4;
    d.completed = false;
    d.gameTime = 125.5f;
    d.totalDrift = 2200;
    d.money = 640;
    lm->GameOver();
    Settle(3);  // 1 s, then the count's 1.5 s
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("career")));
    EXPECT_EQ(Text("CareerResults/Failed/FailedScore"), "4th");
    EXPECT_EQ(ShownTotal("CareerResults", "Money"), "640");
    EXPECT_TRUE(lm->gameOverPanel->transform()->Find("NEXT")->gameObject()->activeSelf());
}

TEST_P(ResultsShotTest, TimeUpWindowWithThePurchase) {
    Windows(ModeClass::Arena);
    lm->Data->totalCheckpoints = 7;
    // Set by hand because the test calls TimeUp directly, without a race clock having run out.
    lm->levelState = LevelState::Timeout;
    lm->TimeUp(true);
    Settle(4);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("timeup")));
    Image img = RenderSystem::ReadPixels();
    EXPECT_EQ(lm->timeUpPanel->transform()->Find("TimeUpPay/Price/Amount")->gameObject()->GetComponent<TextLabel>()->text(),
              "700");
    const uint8_t* pay = Px(img, 200, -60);
    EXPECT_GT(pay[1], 150) << "the green pay button";
}

TEST_P(ResultsShotTest, TimeUpWindowWithTheVideo) {
    // Starts from fresh services, and the delays are set to zero before Initialize so that an ad
    // can be ready within the five frames below.
    PlatformServices::ResetForTests();
    SimulatedVideoAdNetwork& video = PlatformServices::simulatedVideoAds();
    video.settings().startDelay = 0;
    video.settings().video.loadDelay = 0;
    video.Initialize("1000000", true);
    GameObject::Create(GameAds::mName)->AddComponent<GameAds>()->RewardedReadyNetwork = GameAds::VIDEO_NETWORK;
    Frames(5);
    // Checked before the windows are built, so an ad that is not ready is reported here and not as
    // a missing button later.
    ASSERT_TRUE(GameAds::RewardedReady(GameAds::RewardedSlot::Continue));
    Windows(ModeClass::Arena);
    lm->levelState = LevelState::Timeout;
    lm->TimeUp(true);
    Settle(4);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("timeup_video")));
    // With an ad ready the video offer takes the place of the payment: the first must be visible
    // through all its parents, the second switched off itself.
    EXPECT_TRUE(lm->timeUpPanel->transform()->Find("TimeUpWatchVideo")->gameObject()->activeInHierarchy());
    EXPECT_FALSE(lm->timeUpPanel->transform()->Find("TimeUpPay")->gameObject()->activeSelf());
    Image img = RenderSystem::ReadPixels();
    // The trailing underscore keeps the pixel apart from `video`, the ad network above.
    const uint8_t* video_ = Px(img, 200, -40);
    EXPECT_GT(video_[1], 150) << "the green video button";
}

// The name function yields "1280x720" and "960x720"; test names may hold only letters, digits and
// underscores, so a colon as in 16:9 would not do.
INSTANTIATE_TEST_SUITE_P(Screens, ResultsShotTest, ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
