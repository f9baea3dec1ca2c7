// A licence played in its real scene, loaded as the licence launch loads it: the first course
// driven to its finish by the car with its automatic throttle and the driving assist, the next
// course from the result window, and the time a course change takes there.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "foundation/License.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/LicenseDB.h"
#include "foundation/UserLicense.h"
#include "race/LicenseManager.h"
#include "race/LicenseBonusWindow.h"
#include "race/LicenseCourseDetailWindow.h"
#include "race/LicenseCourseResultWindow.h"
#include "race/LicenseFinishedWindow.h"
#include "race/LicenseUIManager.h"
#include "tests/race/LevelFixture.h"

namespace {
using LicenceWindow = LicenseUIManager::Window;

class LicenseSceneRaceTest : public LevelFixture {
protected:
    License* license = nullptr;

    /// Loads the scene of the licence of that class on its first course.
    LevelManager* Load(VehicleClass cls) {
        if (level) Object::DestroyImmediate(level->gameObject());  // the scene brings its own manager
        level = nullptr;
        license = gm->licenseDB()->FindLicense(cls);
        if (!license || license->courses.empty()) return nullptr;
        gm->CreateMode(CoreOf(ModeClass::LicenseMode));
        gm->CreateLicenseGame(license, &license->courses.front());
        if (!SceneManager::LoadScene(license->sceneName)) return nullptr;
        Frames(1);
        return LevelManager::Instance;
    }
    void PlayFirstCourse(VehicleClass cls);
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }
};
}  // namespace

// Every licence's first course, each in its own scene.
TEST_F(LicenseSceneRaceTest, TheFirstCourseIsDrivenToItsFinishAndTheNextOneFollows) {
    for (VehicleClass cls : {VehicleClass::Rally2WD, VehicleClass::GroupB, VehicleClass::Crossover, VehicleClass::Rally4WD}) {
        SCOPED_TRACE(static_cast<int>(cls));
        PlayFirstCourse(cls);
        if (HasFatalFailure()) return;
    }
}

void LicenseSceneRaceTest::PlayFirstCourse(VehicleClass cls) {
    LevelManager* lm = Load(cls);
    ASSERT_NE(lm, nullptr);
    ASSERT_NE(lm->licenseManager, nullptr);
    LicenseManager* manager = lm->licenseManager.get();
    LicenseUIManager* ui = lm->licenseUIManager.get();
    ASSERT_NE(ui, nullptr);
    ASSERT_EQ(manager->courseObjs.size(), license->courses.size());
    LicenseCourseObj* first = manager->courseObjs[0].get();
    EXPECT_EQ(ui->open, LicenceWindow::CourseDetail);
    EXPECT_EQ(ui->shownCourse.get(), first);
    ASSERT_NE(lm->Car(), nullptr);

    // The detail window's go button.
    lm->SelectAndStartCourse(first);
    EXPECT_EQ(ui->open, LicenceWindow::None);
    ASSERT_TRUE(RunUntil([&] { return lm->levelState == LevelState::Started; }, 400)) << "the start lights";
    const float limit = license->courses[0].bronzeCupScore + 30;
    ASSERT_TRUE(RunUntil([&] { return lm->levelState == LevelState::GameOver; }, static_cast<int>(limit * 60)))
        << "the car reached no end of the course in " << limit << " s";
    EXPECT_EQ(ui->open, LicenceWindow::CourseResult);
    EXPECT_TRUE(first->played);
    EXPECT_FALSE(first->crashed);
    EXPECT_GT(lm->Data->gameTime, 5.0f);
    std::printf("course 1 of licence %s: %.2f s (bronze %.1f s), %s\n", license->licenseName.c_str(), lm->Data->gameTime,
                license->courses[0].bronzeCupScore, first->completed ? "passed" : "too slow");
    const UserLicense* record = gm->FindUserLicense(license->vehicleClass);
    EXPECT_EQ(record && record->IsCourseCompleted(0), first->completed);

    // The result window's next button: the next course's detail when the first was passed.
    using Clock = std::chrono::steady_clock;
    const auto t0 = Clock::now();
    ui->NextButtonClicked();
    const size_t next = first->completed ? 1 : 0;
    LicenseCourseObj* nextObj = manager->courseObjs[next].get();
    lm->SelectAndStartCourse(nextObj);
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("course change in the licence scene: %.3f ms\n", ms);
    RecordProperty("scene_course_change_ms", std::to_string(ms));
    EXPECT_EQ(gm->currentLicenseCourse(), &license->courses[next]);
    EXPECT_TRUE(nextObj->gameObject()->activeSelf());
    EXPECT_EQ(first->gameObject()->activeSelf(), next == 0);
    EXPECT_LT(Vector3::Distance(lm->CarTransform()->position(), nextObj->playerSpawnpoint->position()), 1.0f);
    EXPECT_EQ(lm->levelState, LevelState::Initialize);
    EXPECT_EQ(LevelManager::Instance, lm) << "no scene load";
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_UNDEFINED__)
    EXPECT_LE(ms, 20.0);
#endif
}
