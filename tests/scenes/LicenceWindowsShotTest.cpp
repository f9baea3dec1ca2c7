// The licence scene's windows drawn offscreen over licence SS's scene at 16:9 and 4:3: the
// course list, a passed course's result, the licence-passed card and the bonus car, written to
// licence_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <string>

#include "ShotHelpers.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "foundation/GameData.h"
#include "foundation/License.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/LicenseDB.h"
#include "race/LicenseManager.h"
#include "race/LicenseUIManager.h"
#include "scenes/GarageSceneBuilder.h"
#include "tests/race/LevelFixture.h"

namespace {
class LicenceWindowsShotTest : public LevelFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        LevelFixture::SetUp();
        const auto [w, h] = GetParam();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        GarageSceneBuilder::RegisterPrefabs(*content);  // the bonus car's model
        Object::DestroyImmediate(level->gameObject());  // the scene brings its own
        level = nullptr;
        License* license = gm->licenseDB()->FindLicense(VehicleClass::Rally4WD);
        ASSERT_NE(license, nullptr);
        gm->CreateMode(CoreOf(ModeClass::LicenseMode));
        gm->CreateLicenseGame(license, &license->courses.back());
        ASSERT_TRUE(SceneManager::LoadScene(license->sceneName));
        Frames(1);
        level = LevelManager::Instance;
        ASSERT_NE(level, nullptr);
        ASSERT_NE(level->licenseManager, nullptr);
    }
    void TearDown() override {
        LevelFixture::TearDown();
        RenderSystem::Shutdown();
    }
    void Wait(double seconds) {
        const double start = Time::time();
        while (Time::time() - start < seconds) Frames(1);
    }
    Image Shot(const std::string& what) {
        const auto [w, h] = GetParam();
        EXPECT_TRUE(RenderSystem::WriteScreenshot(ShotPath("licence_", what, w, h)));
        return RenderSystem::ReadPixels();
    }
    static bool Green(const uint8_t* p) { return p[1] > 150 && p[0] < 150; }
};
}  // namespace

TEST_P(LicenceWindowsShotTest, EachWindowShowsItsButtonsOnScreen) {
    LicenseManager* manager = level->licenseManager.get();
    Wait(4.5);  // the race's cover has faded
    Image detail = Shot("detail");
    EXPECT_TRUE(Green(UiPixel(detail, 180, -200 + 40))) << "the go button";

    level->SelectAndStartCourse(manager->currentCourseObj.get());
    Frames(2);
    ASSERT_NE(level->Data, nullptr);
    level->Data->lapTimer = level->Data->gameTime = 29.4f;
    level->Data->money = 2500;
    manager->CourseFinished(level->Data->ModeScore(), true, CupType::Gold, true, false);
    Wait(2.5);
    Image result = Shot("result");
    EXPECT_TRUE(Green(UiPixel(result, 0, -200 + 40))) << "the next button";

    // The course list again: the passed course with its time, cup and passed mark.
    level->licenseUIManager->OpenCourseDetail(manager->currentCourseObj.get());
    Wait(1.5);
    Image played = Shot("detail_passed");
    EXPECT_TRUE(Green(UiPixel(played, 180, -200 + 40))) << "the go button";

    manager->LicensePassed();
    Wait(1.5);
    Image passed = Shot("passed");
    EXPECT_TRUE(Green(UiPixel(passed, 180, -200 + 40))) << "the bonus car button";

    level->licenseUIManager->OpenLicenseBonus();
    Wait(1.5);
    Image bonus = Shot("bonus");
    EXPECT_TRUE(Green(UiPixel(bonus, 0, -200 + 40))) << "the claim button";
    // The car stands in the middle of its picture, over the stage's plain background.
    const uint8_t* car = UiPixel(bonus, 0, 40);
    const uint8_t* empty = UiPixel(bonus, -260, 180);
    EXPECT_GT(std::abs(car[0] - empty[0]) + std::abs(car[1] - empty[1]) + std::abs(car[2] - empty[2]), 30);
}

INSTANTIATE_TEST_SUITE_P(Screens, LicenceWindowsShotTest, ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
