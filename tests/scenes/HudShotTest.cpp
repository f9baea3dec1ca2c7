// The race HUD drawn offscreen over a real race in career, training and arena at 16:9 and 4:3,
// with the throttle held and a drift chain running: race_hud_*.png in the build directory for a
// person to judge. Each mode shows its own parts, and the top-right corner stays free.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>

#include "ShotHelpers.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTexture.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "engine/ui/Widget.h"
#include "foundation/CareerEvent.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "foundation/Season.h"
#include "race/ArenaRadar.h"
#include "race/DriftPanelUI.h"
#include "race/GameManager.h"
#include "race/HUDText.h"
#include "race/LevelManager.h"
#include "scenes/HudBuilder.h"
#include "scenes/UIKit.h"
#include "tests/scenes/SceneFixture.h"

namespace {
using Param = std::tuple<ModeClass, int, int>;

// Names both the screenshot and the test case. Any mode other than career and arena comes out as
// "training".
const char* ModeName(ModeClass m) {
    return m == ModeClass::Career ? "career" : m == ModeClass::Arena ? "arena" : "training";
}

// Runs one real race per mode and screen size. SetUp goes from renderer to game manager, mode,
// game and scene, each step using what the one before left; the test then drives, draws and
// inspects the result.
class HudShotTest : public SceneFixture, public ::testing::WithParamInterface<Param> {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        const auto [mode, w, h] = GetParam();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        Frames(1);
        // The mode is chosen before the game is created below, and it is looked up by type, so the
        // order of the list doesn't matter.
        for (ModeCore* core : gm->modeDB()->modes)
            if (core->modeType == mode) gm->CreateMode(core);
        std::string scene;
        if (mode == ModeClass::Career) {
            // Career takes its scene from the first event of the first season, so the content
            // needs at least one of each. The other modes pick a track by name.
            CareerEvent& e = gm->Seasons().front()->careerEvents.front();
            gm->CreateCareerGame(e);
            scene = e.levelValues->sceneName;
        } else {
            Track* t = gm->FindTrackByName(mode == ModeClass::Arena ? "QuarryRing" : "ForestCircuit");
            ASSERT_NE(t, nullptr);
            gm->CreateNewRegularGame(*t);
            scene = t->sceneName;
        }
        ASSERT_NE(SceneManager::LoadSceneImmediate(scene), nullptr);
        // Read only after the load, since the scene brings its own manager. If it is null, SetUp
        // fails fatally and the test body, which uses `lm` unchecked, doesn't run.
        lm = LevelManager::Instance;
        ASSERT_NE(lm, nullptr);
    }
    void TearDown() override {
        // Releases the throttle key that DriveAfterStart leaves held, so the next case doesn't
        // start with it pressed. The renderer goes last, after the fixture has taken down the
        // scene.
        Input::Reset();
        GameManager::Instance = nullptr;
        LevelManager::Instance = nullptr;
        SceneFixture::TearDown();
        RenderSystem::Shutdown();
    }
    /// Drives with the throttle held until `seconds` after the start.
    void DriveAfterStart(double seconds) {
        Input::SetKey("Up", true);
        // The wait is limited to 600 frames, so a race that never starts fails at the next check
        // instead of hanging the run.
        for (int i = 0; i < 600 && lm->levelState != LevelState::Started; ++i) Frames(1);
        ASSERT_EQ(lm->levelState, LevelState::Started);
        // Counted in game time from the moment the race starts, so the length of the countdown
        // doesn't change how far the car gets.
        const double start = Time::time();
        while (Time::time() - start < seconds) Frames(1);
    }
    std::string Shot() const {
        const auto [mode, w, h] = GetParam();
        // Mode and size are both in the name, so the six cases don't overwrite each other's
        // pictures.
        return ShotPath("race_hud_", ModeName(mode), w, h);
    }
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
};
}  // namespace

TEST_P(HudShotTest, HudShowsTheModesPartsOverTheRace) {
    const ModeClass mode = std::get<0>(GetParam());
    DriveAfterStart(2.5);
    ASSERT_NE(lm->Huds.get(), nullptr);
    GameObject* hud = lm->Huds->gameObject();
    // The points are given to the panel directly, so the picture doesn't depend on the car really
    // drifting. The frame that follows draws them before the screenshot.
    lm->driftUI->SetDriftPoint(1250);
    Frames(1);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot()));
    // No frame runs between the screenshot and this read, so the colours tested below belong to
    // the saved picture.
    Image img = RenderSystem::ReadPixels();

    // The mode's parts, and the labels the set-up and the frames filled.
    EXPECT_EQ(lm->Huds->countDownTimer->gameObject()->activeInHierarchy(), mode == ModeClass::Arena);
    // activeInHierarchy also counts a part as hidden when a parent is switched off. The cup score
    // belongs to training alone, while the best score shows in career as well.
    EXPECT_EQ(lm->Huds->goldCupScore->gameObject()->activeInHierarchy(), mode == ModeClass::Training);
    EXPECT_EQ(lm->Huds->bestScore->gameObject()->activeInHierarchy(), mode != ModeClass::Arena);
    EXPECT_EQ(lm->Huds->totalRank->text(), std::to_string(lm->RacersNum()));
    // Dashes left in the label would mean that no frame had written the race time.
    EXPECT_NE(lm->Huds->totalTime->text(), "-:--.---");
    if (mode == ModeClass::Arena) {
        auto* radar = GameObject::FindObjectOfType<ArenaRadar>();
        ASSERT_NE(radar, nullptr);
        ASSERT_NE(radar->renderTexture(), nullptr);
        // Compares pointers: the widget must show the very texture the radar holds, not merely one
        // that looks like it.
        EXPECT_EQ(radar->texture->mainTexture(), radar->renderTexture());
        EXPECT_EQ(lm->Huds->countDownTimer->text().size(), 3u);
    } else {
        EXPECT_EQ(GameObject::FindObjectOfType<ArenaRadar>(), nullptr);  // asleep outside the arena
    }

    // Nothing of the HUD in the pause button's corner.
    Transform* root = hud->transform()->root();
    for (Widget* w : hud->GetComponentsInChildren<Widget>()) {
        for (const Vector3& c : w->worldCorners()) {
            // Corners are brought into the root's space, where the UIKit edge constants apply, so
            // the same limits serve both screen widths.
            const Vector3 p = root->InverseTransformPoint(c);
            // A corner fails only when it is within 130 units of both the right and the top edge;
            // being far right but low, or high but further left, is allowed.
            EXPECT_FALSE(p.x > UIKit::kEdgeX - 130 && p.y > UIKit::kTopY - 130) << w->gameObject()->name();
        }
    }

    // The drift panel's orange back beside its points; the speedometer's dial darkens the
    // scene while the car moves.
    const uint8_t* drift = UiPixel(img, -185, HudBuilder::kDriftPanelY);
    // Three tests together describe orange: (230, 140, 40) passes, while a yellow such as (230,
    // 210, 40) fails the last one because red must lead green by more than 60.
    EXPECT_GT(drift[0], 190);
    EXPECT_LT(drift[2], 110);
    EXPECT_GT(drift[0], drift[1] + 60);
    const uint8_t* dial = UiPixel(img, HudBuilder::kMeterX - 60, HudBuilder::kMeterY + 45);
    // The brightest channel must stay under 150, so a strong tint fails as well as white: (90,
    // 160, 80) would not pass.
    EXPECT_LT(std::max({dial[0], dial[1], dial[2]}), 150);
}

// Three modes by two widths at one height make six cases; 1280 is 16:9 and 960 is 4:3.
INSTANTIATE_TEST_SUITE_P(Screens, HudShotTest,
                         ::testing::Combine(::testing::Values(ModeClass::Career, ModeClass::Training, ModeClass::Arena),
                                            ::testing::Values(1280, 960), ::testing::Values(720)),
                         [](const auto& info) {
                             // Gives names such as "arena_960x720", since GoogleTest accepts only
                             // letters, digits and underscores. The height is written out as fixed
                             // text, so adding a second height would produce duplicate names,
                             // which GoogleTest refuses.
                             return std::string(ModeName(std::get<0>(info.param))) + "_" +
                                    std::to_string(std::get<1>(info.param)) + "x720";
                         });
