// The overlay's full-screen parts rendered offscreen through the GL backend over a white game
// screen, and written to service_overlay_ad.png and service_overlay_leaderboard.png in the build
// directory for a person to judge.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "engine/ui/TouchRouter.h"

namespace {

class ServiceOverlayShotTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 30.0));
        SceneManager::ClearRegistry();
        PlatformServices::ResetForTests();
        // Offscreen GL at the default 1280x720.
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true}))
            << "GL renderer failed to start";
        ServiceOverlayView::Install();
        // A white game screen the overlay must cover.
        GameObject* root = GameObject::Create("Game UI");
        root->AddComponent<ScreenRoot>();
        root->AddComponent<TouchRouter>();
        GameObject* panel = GameObject::Create("Panel", root->transform());
        panel->AddComponent<Panel>();
        TextureImage* game = GameObject::Create("Game", panel->transform())->AddComponent<TextureImage>();
        game->setMainTexture(Texture2D::whiteTexture());
        game->SetDimensions(1920, 1080);
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        RenderSystem::Shutdown();
        PlatformServices::ResetForTests();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
    /// Pixel at a UI position (screen = (UI + (960, 540)) * 720 / 1080).
    static const uint8_t* Px(const Image& img, float ux, float uy) {
        const float k = 720.0f / 1080.0f;
        return img.at(static_cast<int>((ux + 960) * k), static_cast<int>((uy + 540) * k));
    }
    /// Near-white pixels along a horizontal UI line (text drawn there).
    static int BrightAlong(const Image& img, float x0, float x1, float y) {
        int n = 0;
        for (float x = x0; x <= x1; x += 2)
            if (Px(img, x, y)[0] > 200 && Px(img, x, y)[2] > 200) ++n;
        return n;
    }
};

TEST_F(ServiceOverlayShotTest, FullScreenAdCoversTheGame) {
    AdScript& script = PlatformServices::simulatedAds().settings().rewarded;
    script.loadDelay = 0;
    script.videoSeconds = 5;
    script.skippableAfter = 2;
    script.viewer = ViewerAction::NeverClose;
    auto rv = PlatformServices::ads().RewardedVideo();
    rv->LoadAd(AdLoadOptions{}, "unit-rewarded");
    Frames(1);
    rv->Show();
    Frames(75);  // 2.5 s: skippable, 2.5 s left

    ServiceOverlayView* v = ServiceOverlayView::instance();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->adCountdown()->text(), "Video ends in 3 s");
    ASSERT_TRUE(RenderSystem::WriteScreenshot(RALLY_OVERLAY_SHOT_DIR "/service_overlay_ad.png"));

    Image img = RenderSystem::ReadPixels();
    ASSERT_EQ(img.width, 1280);
    const uint8_t* corner = Px(img, -900, -500);  // dark background over the white game
    EXPECT_LT(corner[0], 40);
    EXPECT_LT(corner[2], 50);
    const uint8_t* button = Px(img, 760 - 130, 440);  // the skip button, left of its text
    EXPECT_GT(button[0], 180);
    EXPECT_LT(button[2], 120);
    EXPECT_GT(BrightAlong(img, -300, 300, -60), 5) << "the countdown's text";
}

TEST_F(ServiceOverlayShotTest, LeaderboardScreenListsTheRows) {
    SimulatedGameServices& gs = PlatformServices::simulatedGameServices();
    gs.settings().leaderboardScreenSeconds = -1;
    gs.settings().leaderboards["best_time"] = LeaderboardScript{83450, 2, true, ScoreReply::Data};
    gs.settings().leaderboards["drift"] = LeaderboardScript{12800, 14, false, ScoreReply::Data};
    gs.settings().leaderboards["jumps"] = LeaderboardScript{};
    gs.Authenticate([](bool) {});
    Frames(static_cast<int>(gs.settings().signInDelay * 30) + 2);
    PlatformServices::gameServices().ShowLeaderboardUI("", [](OverlayStatus) {});
    Frames(3);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(RALLY_OVERLAY_SHOT_DIR "/service_overlay_leaderboard.png"));

    Image img = RenderSystem::ReadPixels();
    const uint8_t* outside = Px(img, -900, 0);  // dark screen beside the card
    EXPECT_LT(outside[0], 40);
    const uint8_t* row = Px(img, 500, 260 - 82 * 3);  // right end of the first unused row: the card
    EXPECT_LT(row[0], 80);
    const uint8_t* usedRow = Px(img, -500, 260);  // left end of the first row: light row strip
    EXPECT_GT(usedRow[0], 180);
    EXPECT_GT(BrightAlong(img, -300, 300, 360), 5) << "the title's text";
}

}  // namespace
