// The garage drawn offscreen at 16:9 and 4:3: the lit car on its turntable under the window,
// written to garage_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>

#include "ShotHelpers.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Widget.h"
#include "frontend/GaragePaintList.h"
#include "frontend/SpinGarage.h"
#include "tests/frontend/GarageFixture.h"

namespace {
class GarageShotTest : public GarageFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        const auto [w, h] = GetParam();
        GarageFixture::SetUp();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
    }
    void TearDown() override {
        GarageFixture::TearDown();
        RenderSystem::Shutdown();
    }
    std::string Shot(const std::string& what) const {
        const auto [w, h] = GetParam();
        return ShotPath("garage_", what, w, h);
    }
    // The body's red (the first car's own paint) against the grey room.
    static bool IsBody(const uint8_t* p) { return p[0] > 110 && p[0] > 2 * p[1] && p[0] > 2 * p[2]; }
    // Share of the image's width that the car's body covers on the row through its middle.
    static float BodyWidthShare(const Image& img, int row) {
        int first = -1, last = -1;
        for (int x = 0; x < img.width; ++x)
            if (IsBody(img.at(x, row))) {
                if (first < 0) first = x;
                last = x;
            }
        return first < 0 ? 0.0f : static_cast<float>(last - first + 1) / img.width;
    }
};
}  // namespace

TEST_P(GarageShotTest, CarIsLitTurningAndFillsTheView) {
    Own("VireoLark");
    PassLicence(VehicleClass::Rally2WD);
    gm->CreateMode(CoreOf(ModeClass::Training));
    Enter();
    Frames(30);
    ASSERT_EQ(State(), "go");
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("go")));
    Image img = RenderSystem::ReadPixels();
    // The car stands in the middle, a little below the centre: find its widest row there.
    float widest = 0;
    int bodyPixels = 0;
    for (int row = img.height * 35 / 100; row < img.height * 60 / 100; row += 4) {
        widest = std::max(widest, BodyWidthShare(img, row));
        for (int x = 0; x < img.width; x += 4) bodyPixels += IsBody(img.at(x, row));
    }
    EXPECT_GT(widest, 0.22f) << "the car is big enough to look at";
    EXPECT_LT(widest, 0.62f) << "and clear of the side panels";
    EXPECT_GT(bodyPixels, 50) << "the body is lit (red, not black)";

    // The bottom bar narrows on the 4:3 screen.
    EXPECT_FLOAT_EQ(ui()->bottom->localScale().x, img.width * 3 == img.height * 4 ? 0.85f : 1.0f);

    // Every named control lies on screen.
    for (const char* name : {"GarageGo", "GaragePrev", "GarageNext", "BackButton", "PaintList", "Specs", "CarNames"}) {
        SCOPED_TRACE(name);
        GameObject* go = GameObject::Find(name);
        ASSERT_NE(go, nullptr);
        const Vector2 at = ScreenRoot::WorldToScreen(go->transform()->position());
        EXPECT_GT(at.x, 0);
        EXPECT_LT(at.x, img.width);
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, img.height);
    }

    // The table turns on its own: a second later the car shows another side.
    const float yaw = SpinGarage::Instance->transform()->eulerAngles().y;
    Frames(50);
    EXPECT_GT(std::abs(Math::DeltaAngle(yaw, SpinGarage::Instance->transform()->eulerAngles().y)), 10.0f);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("turned")));

    // The frame time with the car turning (reported, not judged: the machine is shared).
    const auto start = std::chrono::steady_clock::now();
    Frames(120);
    (void)RenderSystem::ReadPixels();  // every frame finished
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() / 120;
    RecordProperty("frame_ms", std::to_string(ms));
    std::printf("garage frame %.2f ms at %dx%d\n", ms, img.width, img.height);

    // Another paint shows on the model.
    ui()->paintList->Paint(garage()->currentVehicle->stickers.at(1).id);
    Frames(2);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot("painted")));
    Image painted = RenderSystem::ReadPixels();
    int stillRed = 0;
    for (int row = img.height * 35 / 100; row < img.height * 60 / 100; row += 4)
        for (int x = 0; x < img.width; x += 4) stillRed += IsBody(painted.at(x, row));
    EXPECT_LT(stillRed, bodyPixels / 5) << "the blue style replaced the red body";

    // The next cars: one to buy, then one behind a licence not passed yet.
    for (const char* state : {"buy", "locked"}) {
        SCOPED_TRACE(state);
        garage()->NextVehicle();
        Frames(10);
        ASSERT_EQ(State(), state);
        ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot(state)));
        GameObject* button = GameObject::Find(std::string(state) == "buy" ? "GarageBuy" : "GarageLocked");
        ASSERT_NE(button, nullptr);
        const Vector2 at = ScreenRoot::WorldToScreen(button->transform()->position());
        EXPECT_GT(at.y, 0);
        EXPECT_LT(at.y, img.height / 4) << "in the bottom bar";
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, GarageShotTest, ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
