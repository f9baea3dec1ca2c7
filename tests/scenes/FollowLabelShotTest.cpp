// The marker over the player's car in a real training race drawn offscreen at 16:9 and 4:3,
// written to follow_label_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <string>

#include "ShotHelpers.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ScreenRoot.h"
#include "foundation/ScaleTweener.h"
#include "race/FrenVurgula.h"
#include "race/UIFollowTarget.h"
#include "tests/race/LevelFixture.h"

namespace {
class FollowLabelShotTest : public LevelFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        const auto [w, h] = GetParam();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
    }
    void TearDown() override {
        LevelFixture::TearDown();
        RenderSystem::Shutdown();
    }
    std::string Shot(const std::string& what) const {
        const auto [w, h] = GetParam();
        return ShotPath("follow_label_", what, w, h);
    }
};
}  // namespace

TEST_P(FollowLabelShotTest, MarkerSitsOverThePlayersCar) {
    Object::DestroyImmediate(level->gameObject());  // the scene brings its own manager
    level = nullptr;
    TrackRace(ModeClass::Training, 0);
    ASSERT_TRUE(SceneManager::LoadScene(gm->Tracks().at(0)->sceneName));
    Frames(1);
    LevelManager* lm = LevelManager::Instance;
    ASSERT_NE(lm, nullptr);
    ASSERT_NE(lm->CarTransform(), nullptr);
    // Every control layout's brake button carries the brake-zone pulse, played only by the hint.
    ASSERT_EQ(lm->controls.size(), 4u);
    for (const auto& layout : lm->controls) {
        Transform* brake = layout->transform()->Find("btn_brake");
        ASSERT_NE(brake, nullptr);
        EXPECT_NE(brake->gameObject()->GetComponent<FrenVurgula>(), nullptr);
        ScaleTweener* pulse = brake->gameObject()->GetComponent<ScaleTweener>();
        ASSERT_NE(pulse, nullptr);
        EXPECT_TRUE(pulse->manual);
    }
    UIFollowTarget* label = nullptr;
    for (UIFollowTarget* f : GameObject::FindObjectsOfType<UIFollowTarget>()) label = f;
    ASSERT_NE(label, nullptr);
    for (int i = 0; i < 300; ++i) Frames(1);  // the cover is gone and the marker has settled
    ASSERT_NE(label->target.get(), nullptr) << "bound to a part of the player's car";
    ASSERT_TRUE(label->mIsVisible);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("race")));

    // Over the car: at the car's height on the screen or above it, near it sideways.
    Camera* cam = label->mGameCamera.get();
    ASSERT_NE(cam, nullptr);
    const Vector3 car = ScreenRoot::ViewportToWorld(cam->WorldToViewportPoint(lm->CarTransform()->position()));
    const Vector3 at = label->transform()->position();
    EXPECT_NEAR(at.x, car.x, 120);
    EXPECT_GT(at.y, car.y);
    EXPECT_LT(at.y, car.y + 400);
    // The badge's light pill is drawn there, not the scene behind it.
    Image img = RenderSystem::ReadPixels();
    const uint8_t* pill = UiPixel(img, at.x + 45, at.y + 45);
    EXPECT_GT(pill[0] + pill[1] + pill[2], 3 * 150) << "at " << at.x << ", " << at.y;
}

INSTANTIATE_TEST_SUITE_P(Sizes, FollowLabelShotTest, ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
