// The race UI drawn offscreen over a real track at 16:9 and 4:3: the start lights lit in turn
// and the results window, written to race_ui_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <string>

#include "ShotHelpers.h"
#include "engine/render/RenderSystem.h"
#include "race/Cup3D.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseUIManager.h"
#include "tests/scenes/RaceShotFixture.h"

namespace {
class RaceUIShotTest : public RaceShotFixture {
protected:
    RaceUIShotTest() : RaceShotFixture("race_ui_") {}
    void SetUp() override {
        RaceShotFixture::SetUp();
        StandInManager();
    }
};
}  // namespace

TEST_P(RaceUIShotTest, StartLightsLightInTurnOverTheRace) {
    lm->InitUI();
    const double start = Time::time();
    while (Time::time() - start < 3.4) Frames(1);  // the cover is gone, the third light is on
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("lights")));
    Image img = RenderSystem::ReadPixels();
    // Four lamps 150 units apart at y = 250: the third lit red, the first dark.
    const uint8_t* lit = Px(img, 75, 250);
    EXPECT_GT(lit[0], 200);
    EXPECT_LT(lit[1], 90);
    const uint8_t* dark = Px(img, -225, 250);
    EXPECT_LT(dark[0], 130);
}

TEST_P(RaceUIShotTest, ResultsWindowCoversTheRace) {
    lm->InitUI();
    const double start = Time::time();
    while (Time::time() - start < 4.5) Frames(1);  // the cover is gone, the lights are done
    lm->GameOver();
    lm->cupObj->GetComponent<Cup3D>()->SetCup(CupType::Gold);  // as game over shows a won cup
    lm->cupObj->SetActive(true);
    EXPECT_FALSE(lm->ingamePanel->activeSelf());
    Frames(40);  // the window has zoomed and faded in
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("results")));
    Image img = RenderSystem::ReadPixels();
    // The window's slate panel between its title and its buttons (not the black cover, not the sky).
    const uint8_t* panel = Px(img, -420, 120);
    EXPECT_LT(panel[0], 80);
    EXPECT_GT(panel[2], 25);
    EXPECT_GT(panel[2], panel[0]);
    // The exit button (orange) on the window.
    const uint8_t* exit = Px(img, -330, -200 + 40);
    EXPECT_GT(exit[0], 200);
    EXPECT_LT(exit[2], 120);
    // The gold cup above the window.
    const uint8_t* cup = Px(img, 0, 455);
    EXPECT_GT(cup[0], 150);
    EXPECT_GT(cup[1], 110);
    EXPECT_LT(cup[2], 90);
}

TEST_P(RaceUIShotTest, TimeUpWindowShowsItsChoices) {
    lm->InitUI();
    const double start = Time::time();
    while (Time::time() - start < 4.5) Frames(1);
    lm->TimeUp(true);
    Frames(30);  // the window has zoomed in
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("timeup")));
    Image img = RenderSystem::ReadPixels();
    // The exit (orange) and retry (green) buttons at either side of the give-up button.
    const uint8_t* exit = Px(img, -330, -200 + 40);
    EXPECT_GT(exit[0], 200);
    EXPECT_LT(exit[2], 120);
    const uint8_t* retry = Px(img, 330, -200 + 40);
    EXPECT_GT(retry[1], 150);
    EXPECT_LT(retry[0], 150);
}

TEST_P(RaceUIShotTest, LicenceCourseResultWindowOffersTheNextCourse) {
    lm->InitUI();
    const double start = Time::time();
    while (Time::time() - start < 4.5) Frames(1);
    ASSERT_NE(lm->licenseUIManager.get(), nullptr);
    lm->licenseUIManager->OpenCourseResult(nullptr);
    Frames(30);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("licence_result")));
    Image img = RenderSystem::ReadPixels();
    // The green next button in the middle of the window.
    const uint8_t* next = Px(img, 0, -200 + 40);
    EXPECT_GT(next[1], 150);
    EXPECT_LT(next[0], 150);
}

INSTANTIATE_TEST_SUITE_P(Screens, RaceUIShotTest, ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
