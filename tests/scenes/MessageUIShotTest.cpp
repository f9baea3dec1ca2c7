// The top message banner and a pop-up drawn offscreen at 16:9 and 4:3, written to
// message_ui_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <string>

#include "ShotHelpers.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TouchRouter.h"
#include "frontend/PopUpMsg.h"
#include "frontend/TopMsgUI.h"
#include "scenes/MessageUIBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
// Draws the banner and a question pop-up through a headless renderer and tests single pixels of
// the frame for the expected colours. SetUp starts the renderer and builds both windows under a
// fresh UI root; the test then reaches them through their static instances, so the build has to
// come first. Each check needs frames to pass between the call that changes a window and the read
// of the pixels.
class MessageUIShotTest : public EngineFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto [w, h] = GetParam();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        GameObject* root = GameObject::Create("UI Root");
        root->AddComponent<ScreenRoot>();
        root->AddComponent<TouchRouter>();
        MessageUIBuilder::Build(UIKit{}, root);
    }
    // Takes the engine's side down before the renderer, the reverse of SetUp.
    void TearDown() override {
        EngineFixture::TearDown();
        RenderSystem::Shutdown();
    }
    // Points are in UI units from the middle of the screen with y upwards, so the same numbers
    // serve both frame sizes.
    static const uint8_t* Px(const Image& img, float ux, float uy) { return UiPixel(img, ux, uy); }
    std::string Shot(const std::string& what) const {
        const auto [w, h] = GetParam();
        return ShotPath("message_ui_", what, w, h);
    }
};
}  // namespace

TEST_P(MessageUIShotTest, BannerAndQuestionShowTheirTextsAndButtons) {
    TopMsgUI::Instance->Message(TopMsgType::Error, "WARNING", "Insufficient funds");
    // The negative label is left empty, yet its red button is still expected below.
    PopUpMsg::Instance->Message("BUY VEHICLE", "Buy this car for %rep_me0%?", "12,500", [] {}, [] {}, true, "BUY", "",
                                true);
    Frames(30);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("question")));
    Image img = RenderSystem::ReadPixels();
    // Bytes 0, 1 and 2 are red, green and blue. Both red and green are tested, since a white pixel
    // would be bright in green too.
    const uint8_t* positive = Px(img, -220, -238);
    EXPECT_GT(positive[1], 150) << "green positive button";
    EXPECT_LT(positive[0], 150);
    const uint8_t* negative = Px(img, 220, -238);
    EXPECT_GT(negative[0], 180) << "red negative button";
    EXPECT_LT(negative[1], 120);
    const uint8_t* icon = Px(img, -460, UIKit::kTopY - 80);
    EXPECT_GT(icon[0], 150) << "red error icon in the banner";
    // The sum of the three channels stays under 150, so they average below 50 out of 255.
    const uint8_t* dimmed = Px(img, 0, -480);
    EXPECT_LT(dimmed[0] + dimmed[1] + dimmed[2], 150) << "the background is dimmed below the window";

    PopUpMsg::Instance->Close();
    Frames(200);  // the banner's 3 s have passed too
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("closed")));
    Image after = RenderSystem::ReadPixels();
    // The same point gave more than 150 in green while the button was there.
    EXPECT_LT(Px(after, -220, -238)[1], 60) << "nothing left where the button was";
}

// Both sizes are 720 high, so only the width differs. Test names may hold only letters, digits and
// underscores, hence "1280x720".
INSTANTIATE_TEST_SUITE_P(Screens, MessageUIShotTest, ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
