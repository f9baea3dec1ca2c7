// The licence demonstrations in their real scenes: the demo button's call plays each course's
// recorded run on the player's car, which reaches the course's end (over the finish line, or at
// rest in the stop box) when its gold time is up; then the course's ghost drives the same run
// beside the player.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/License.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/LicenseDB.h"
#include "race/LicenseManager.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
constexpr float kSampleInterval = 0.14f;  // s: a sample every seventh step of 0.02 s

// The parameter is the vehicle class whose licence is tested, so each class runs as a test of its
// own on a fresh fixture.
class LicenseDemoRaceTest : public LevelFixture, public ::testing::WithParamInterface<VehicleClass> {
protected:
    // Set by Load and null until then; it points at the catalogue's licence, so the fixture never
    // frees it.
    License* license = nullptr;

    // Returns null when the class has no licence, the licence has no courses or its scene fails to
    // load. The mode and the first course are chosen before the scene loads, so its level manager
    // finds them when it wakes.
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
    // The condition is tested before each frame and once more at the end: one that already holds
    // costs no frame, and one met by the last frame still counts.
    bool RunUntil(const std::function<bool()>& done, int frames) {
        for (int i = 0; i < frames && !done(); ++i) Frames(1);
        return done();
    }
};
}  // namespace

TEST_P(LicenseDemoRaceTest, EachDemonstrationEndsItsCourseAtItsGoldTime) {
    LevelManager* lm = Load(GetParam());
    ASSERT_NE(lm, nullptr);
    LicenseManager* manager = lm->licenseManager.get();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->courseObjs.size(), license->courses.size());
    // The courses run one after another in the same loaded scene, so each demonstration starts
    // from the state the previous one left.
    for (size_t i = 0; i < license->courses.size(); ++i) {
        const LicenseCourse& course = license->courses[i];
        SCOPED_TRACE("course " + std::to_string(i + 1));
        ASSERT_TRUE(course.replayData.exists()) << "every course has its demonstration";
        LicenseCourseObj* obj = manager->courseObjs[i].get();
        const size_t samples = course.replayData.snapshots->size();

        lm->SelectAndWatchDemo(obj);
        ASSERT_TRUE(lm->Player->demo);
        ASSERT_TRUE(RunUntil([&] { return lm->levelState == LevelState::Started; }, 400)) << "the start lights";
        // Read once the lights are out, so the countdown is not part of the measured time.
        const float start = Time::time();
        // A step is 0.02 s, so 60 frames per second of bronze time leave a fifth to spare: a
        // bronze time of 30 s gives 1800 frames, or 36 s.
        ASSERT_TRUE(RunUntil([&] { return lm->levelState == LevelState::GameOver; }, static_cast<int>(course.bronzeCupScore * 60)))
            << "the demonstration never ended";
        const float took = Time::time() - start;
        std::printf("licence %s course %zu (%s): demonstration %.2f s, gold %.1f s, %zu samples\n",
                    license->licenseName.c_str(), i + 1, course.title.c_str(), took, course.goldCupScore, samples);
        EXPECT_LE(took, course.goldCupScore + kSampleInterval);
        // With a gold time of 25.0 s, the two bounds accept 24.76 s to 25.14 s.
        EXPECT_GE(took, course.goldCupScore - 0.1f - kSampleInterval) << "gold is the run's time rounded up to a tenth";
        // The comparison is exact although the measured time may differ by a sample: the result
        // must be the gold time itself.
        EXPECT_EQ(lm->Data->gameTime, course.goldCupScore) << "the demonstration counts as a gold run";
        EXPECT_FALSE(obj->played) << "a demonstration records nothing";

        // Where the run ended: at the finish line, or standing in the stop box.
        const GameObject* finish = obj->finishTrigger.get();
        ASSERT_NE(finish, nullptr);
        const BoxCollider* box = finish->GetComponent<BoxCollider>();
        ASSERT_NE(box, nullptr);
        // In the finish's own axes, measured from the box's centre, half the box's size is the
        // limit on either side, whichever way the finish faces.
        const Vector3 local = finish->transform()->InverseTransformPoint(lm->CarTransform()->position()) - box->center();
        if (course.missionType == LicenseMissionType::Brake) {
            EXPECT_LT(Math::Abs(local.z), box->size().z / 2) << "in the box";
            EXPECT_LT(Math::Abs(local.x), box->size().x / 2);
            EXPECT_LT(lm->Car()->VelocityMagnitude, 1.0f) << "at rest";
        } else {
            // The range reaches beyond both faces because the car's position is a single point: a
            // box 4 deep accepts -5 to 8.
            EXPECT_GT(local.z, -box->size().z / 2 - 3.0f) << "at the finish line";
            EXPECT_LT(local.z, box->size().z / 2 + 6.0f);
        }
    }

    // Driving a course, the ghost replays its demonstration beside the player from the start.
    lm->SelectAndStartCourse(manager->courseObjs[0].get());
    ObjectReplayer* ghost = lm->licenseGhost.get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_TRUE(ghost->gameObject()->activeSelf());
    ASSERT_TRUE(RunUntil([&] { return lm->levelState == LevelState::Started; }, 400));
    const ReplayData& run = license->courses[0].replayData;
    // Taken as the lights go out, this is the reference for both the start check and the distance
    // driven.
    const Vector3 from = ghost->transform()->position();
    EXPECT_LT(Vector3::Distance(from, run.snapshots->front().position), 0.01f) << "on the run's first sample";
    Frames(150);  // 3 s
    EXPECT_EQ(ghost->state, ReplayState::Playbacking);
    // Ends at the first sample at or after 3 s, or at the last one of a shorter run. Samples 0.14
    // s apart from zero give k = 22, at 3.08 s; the 3 m tolerance below absorbs that offset.
    size_t k = 0;
    while (k + 1 < run.times->size() && (*run.times)[k] < 3.0f) ++k;
    EXPECT_LT(Vector3::Distance(ghost->transform()->position(), (*run.snapshots)[k].position), 3.0f)
        << "where the demonstration was after 3 s";
    EXPECT_GT(Vector3::Distance(ghost->transform()->position(), from), 10.0f) << "the ghost drives";
}

// A class listed here without a playable licence fails at the null check after Load; it is not
// skipped.
INSTANTIATE_TEST_SUITE_P(EveryLicence, LicenseDemoRaceTest,
                         ::testing::Values(VehicleClass::Rally2WD, VehicleClass::GroupB, VehicleClass::Crossover,
                                           VehicleClass::Rally4WD));
