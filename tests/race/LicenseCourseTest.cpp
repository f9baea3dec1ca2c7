// Licence courses played one after another in one licence scene (made by the fixture): the
// binding of the course objects, starting and watching a course, the time limit, the brake
// box, the money of the cups, the attempts, the bonus car, the interstitials and the time a
// course change takes.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "foundation/MenuTree.h"
#include "foundation/UserLicense.h"
#include "services/Analytics.h"
#include "services/AnalyticsSettings.h"
#include "tests/race/LicenseFixture.h"
#include "tests/support/LoopbackGameServer.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
using Mission = LicenseMissionType;
using LicenceWindow = LicenseUIManager::Window;

// Keeps the engine log's lines while it lives.
class LogLines {
public:
    LogLines() {
        previous_ = Log::SetSink([this](LogLevel, const std::string& line) { lines.push_back(line); });
    }
    ~LogLines() { Log::SetSink(previous_); }
    int Count(const std::string& text) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(text) != std::string::npos; }));
    }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

class LicenseCourseTest : public LicenseFixture {
protected:
    // Outlives the engine's teardown, which closes the client's connections to it.
    std::unique_ptr<LoopbackGameServer> server;

    int Money() const { return gm->finance.money; }
    float DistanceToStart(size_t course) const {
        return Vector3::Distance(level->CarTransform()->position(), StartOf(course));
    }
    /// Runs frames until the state is `state` (at most `frames`); true when it got there.
    bool RunUntil(LevelState state, int frames) {
        for (int i = 0; i < frames && level->levelState != state; ++i) Frames(1);
        return level->levelState == state;
    }
    /// Removes the scene's objects (the licence manager, the level, its UI, the cars).
    void CloseScene() {
        if (level->Player && level->Player->go) Object::DestroyImmediate(level->Player->go.get());
        if (level->licenseGhost) Object::DestroyImmediate(level->licenseGhost->gameObject());
        Object::DestroyImmediate(manager->gameObject());
        if (GameObject* ui = GameObject::Find("UI Root")) Object::DestroyImmediate(ui);
        Object::DestroyImmediate(level->gameObject());
        level = nullptr;
        manager = nullptr;
    }
};
}  // namespace

// The course objects take the licence's courses in order and the player's records; only the
// current one is shown; the detail window opens on it once the scene is prepared; moving on
// picks the first course not completed. A course without its object stops the binding; an
// object without a start is reported.
TEST_F(LicenseCourseTest, CourseObjectsTakeTheLicenceAndThePlayersRecords) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive, Mission::Drive});
    gm->LicenseCoursePassed(VehicleClass::Rally2WD, 1, 15.5f, CupType::Silver, true);
    LogLines log;
    OpenScene(lic, 2);

    ASSERT_EQ(manager->courseObjs.size(), 3u);
    EXPECT_EQ(level->CurrentCourseObjs(), &manager->courseObjs);
    for (size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(objs[i]->licenseNameNo, "B - " + std::to_string(i + 1));
        EXPECT_EQ(objs[i]->course, &lic->license.courses[i]);
        EXPECT_EQ(objs[i]->gameObject()->activeSelf(), i == 2) << "only the current course is shown";
    }
    EXPECT_FALSE(objs[0]->played) << "no record of course 1";
    EXPECT_FALSE(objs[0]->userCourse.has_value());
    EXPECT_TRUE(objs[1]->played && objs[1]->completed);
    EXPECT_FLOAT_EQ(objs[1]->score, 15.5f);
    EXPECT_EQ(objs[1]->cup, CupType::Silver);
    EXPECT_TRUE(objs[1]->hasSilverCup());
    EXPECT_FALSE(objs[1]->hasGoldCup() || objs[1]->hasBronzeCup());
    EXPECT_EQ(objs[1]->scoreTxt(), "00:15.500");
    EXPECT_FALSE(manager->licenseFinishShown) << "the licence is not passed yet";

    EXPECT_EQ(manager->currentCourseObj.get(), objs[2]);
    EXPECT_EQ(manager->Spawnpoint(), objs[2]->playerSpawnpoint.get());
    ASSERT_NE(level->Car(), nullptr) << "the course's car waits on the current course's start";
    EXPECT_LT(DistanceToStart(2), 1.0f);
    ASSERT_NE(UI(), nullptr);
    EXPECT_TRUE(UI()->gameObject()->activeSelf());
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail);
    EXPECT_EQ(UI()->shownCourse.get(), objs[2]);
    EXPECT_TRUE(UI()->detailWindow->isOpen());
    EXPECT_FALSE(UI()->resultWindow->isOpen() || UI()->licenseFinishedWindow->isOpen() || UI()->licenseBonusWindow->isOpen());
    EXPECT_EQ(log.Count("Sahnede eksik kurs var"), 0);
    EXPECT_EQ(log.Count("spawnpoint yok"), 0);

    // The manager's own move on: the first course not completed, whatever is current.
    manager->GoToNextCourse();
    EXPECT_EQ(gm->currentLicenseCourse(), &lic->license.courses[0]);
    EXPECT_EQ(manager->currentCourseObj.get(), objs[0]);
    EXPECT_TRUE(objs[0]->gameObject()->activeSelf());
    EXPECT_FALSE(objs[2]->gameObject()->activeSelf());
    EXPECT_EQ(UI()->shownCourse.get(), objs[0]);

    objs[0]->playerSpawnpoint = nullptr;
    Object::DestroyImmediate(objs[2]->gameObject());
    objs[1]->score = 99;
    manager->Set(nullptr);
    EXPECT_EQ(log.Count("Sahnede eksik kurs var, oluştur"), 1);
    EXPECT_EQ(log.Count("spawnpoint yok"), 1);
    EXPECT_FLOAT_EQ(objs[1]->score, 15.5f) << "the courses before the missing one are bound again";
}

// Starting a course makes it current (its object shown, the previous one hidden), hides the
// licence windows and waits on its start with a fresh record of its cup times; the demo
// button of a course without a demonstration drives it too.
TEST_F(LicenseCourseTest, StartingACourseHidesTheWindowsAndWaitsOnItsStart) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive});
    OpenScene(lic, 0);
    level->SelectAndStartCourse(objs[1]);

    EXPECT_EQ(gm->currentLicenseCourse(), &lic->license.courses[1]);
    EXPECT_EQ(manager->currentCourseObj.get(), objs[1]);
    EXPECT_TRUE(objs[1]->gameObject()->activeSelf());
    EXPECT_FALSE(objs[0]->gameObject()->activeSelf());
    EXPECT_FALSE(UI()->gameObject()->activeSelf());
    EXPECT_EQ(UI()->open, LicenceWindow::None);
    EXPECT_FALSE(UI()->detailWindow->isOpen());
    EXPECT_LT(DistanceToStart(1), 1.0f);
    EXPECT_EQ(level->levelState, LevelState::Initialize);
    ASSERT_NE(level->Data, nullptr);
    EXPECT_EQ(level->Data->missionType, MissionType::TimeTrial);
    EXPECT_FLOAT_EQ(level->Data->goldCupScore, kGold);
    EXPECT_FLOAT_EQ(level->Data->bronzeCupScore, kBronze);
    EXPECT_EQ(level->licensePlayed, 1);
    EXPECT_EQ(level->prevCourseIndex, 0);
    ASSERT_TRUE(RunUntil(LevelState::Started, 400)) << "the start lights start the course";

    level->SelectAndWatchDemo(objs[0]);
    EXPECT_FALSE(level->Player->demo) << "nothing to watch: the course is driven";
    EXPECT_EQ(level->licensePlayed, 2);
    EXPECT_EQ(level->levelState, LevelState::Initialize);
    EXPECT_LT(DistanceToStart(0), 1.0f);
}

// Only a course with a demonstration is timed, and a race course never is; a course without
// one records the player's run and shows no ghost.
TEST_F(LicenseCourseTest, OnlyCoursesWithADemonstrationFailOnTime) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive, Mission::Race, Mission::Brake});
    for (size_t i : {1u, 2u, 3u}) lic->license.courses[i].replayData = Demo(i, 1.0f);
    OpenScene(lic, 0);
    struct Row {
        size_t course;
        bool timed;
    };
    for (const Row& row : {Row{0, false}, Row{1, true}, Row{2, false}, Row{3, true}}) {
        SCOPED_TRACE(row.course);
        Start(row.course);
        ASSERT_EQ(level->levelState, LevelState::Started);
        const bool demonstrated = row.course != 0;
        if (demonstrated) {
            ASSERT_NE(level->licenseGhost, nullptr);
            EXPECT_TRUE(level->licenseGhost->gameObject()->activeSelf()) << "the ghost drives the demonstration";
        } else {
            EXPECT_TRUE(!level->licenseGhost || !level->licenseGhost->gameObject()->activeSelf());
        }
        level->Data->lapTimer = kBronze - 0.05f;
        Frames(6);
        ASSERT_NE(level->Player->recorder, nullptr);
        EXPECT_EQ(level->Player->recorder->isRecording, !demonstrated) << "the run is recorded without a demonstration";
        EXPECT_EQ(level->levelState, row.timed ? LevelState::GameOver : LevelState::Started);
        EXPECT_EQ(objs[row.course]->crashed, row.timed);
        EXPECT_EQ(UI()->open, row.timed ? LicenceWindow::CourseResult : LicenceWindow::None);
    }
}

// The money of a course: a cup's money the first time the player wins that cup on it, nothing
// for a cup already held or a time beyond bronze, and never more than the mode's cap.
TEST_F(LicenseCourseTest, ACupPaysItsMoneyOnlyTheFirstTime) {
    ModeCore* core = CoreOf(ModeClass::LicenseMode);
    ASSERT_NE(core, nullptr);
    core->goldCupMoney = 2500;
    core->silverCupMoney = 1500;
    core->bronzeCupMoney = 800;
    core->modeMaxMoney = 15000;
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive});
    OpenScene(lic, 0);
    struct Row {
        const char* name;
        size_t course;
        float seconds;
        int cap;
        int paid;
    };
    const Row rows[] = {
        {"first bronze", 0, 25, 15000, 800},   {"first silver", 0, 15, 15000, 1500},
        {"silver held", 0, 16, 15000, 0},      {"bronze held", 0, 28, 15000, 0},
        {"slower than bronze", 0, 35, 15000, 0}, {"first gold", 0, 9, 15000, 2500},
        {"capped gold", 1, 9, 2000, 2000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        core->modeMaxMoney = row.cap;
        Start(row.course);
        const int before = Money();
        Finish(row.course, row.seconds);
        ASSERT_EQ(level->levelState, LevelState::GameOver);
        EXPECT_EQ(Money() - before, row.paid);
        EXPECT_EQ(level->Data->money, row.paid);
        EXPECT_EQ(UI()->open, LicenceWindow::CourseResult);
        EXPECT_EQ(objs[row.course]->completed, row.seconds <= kBronze);
    }
    const UserLicense* record = gm->FindUserLicense(VehicleClass::Rally2WD);
    ASSERT_NE(record, nullptr);
    ASSERT_NE(record->FindCourseByInd(0), nullptr);
    EXPECT_EQ(record->FindCourseByInd(0)->cups.size(), 3u);
    EXPECT_NEAR(record->FindCourseByInd(0)->score, 9, 0.1f) << "the best time is kept";
}

// The attempt number reported with a failed course: 1, 2, 3 while the same course is failed
// again, back to 1 after it is finished; a course started from another one does not count up.
// Read off the analytics hits.
TEST_F(LicenseCourseTest, AttemptsCountOnTheSameCourseAndAFinishResetsThem) {
    server = std::make_unique<LoopbackGameServer>();
    HttpClient::InstallEngineHook();
    AnalyticsSettings::Set({server->baseUrl(), "UA-1-1"});
    GameObject* analytics = GameObject::Create(Analytics::mName);
    analytics->AddComponent<Analytics>();
    Frames(1);
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive});
    lic->license.courses[0].replayData = Demo(0, 1.0f);
    lic->license.courses[1].replayData = Demo(1, 1.0f);
    OpenScene(lic, 0);

    auto fail = [&](size_t course) {
        Start(course);
        level->Data->lapTimer = kBronze + 1;
        Frames(2);
        ASSERT_EQ(level->levelState, LevelState::GameOver);
    };
    fail(0);
    fail(0);
    fail(0);
    Start(0);
    Finish(0, 12);
    ASSERT_TRUE(objs[0]->completed);
    fail(0);
    fail(1);  // started from another course: the count does not go up
    fail(1);

    std::vector<std::string> ends;  // "FAIL 1", "SUCCESS 1", ...
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < deadline) {
        ends.clear();
        for (const auto& hit : server->RequestsTo("/collect")) {
            std::map<std::string, std::string> f(hit.fields.begin(), hit.fields.end());
            if (f["t"] == "event" && f["ec"] == "LISANS B" && (f["ea"] == "FAIL" || f["ea"] == "SUCCESS"))
                ends.push_back(f["ea"] + " " + f["ev"]);
        }
        if (ends.size() >= 7 && HttpClient::Main().activeCount() == 0) break;
        Engine::Get().Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    Object::DestroyImmediate(analytics);
    AnalyticsSettings::Forget();
    // The hits travel on parallel requests, so they may arrive in any order: compare them sorted.
    // The counts still show the rules: a finish resets them, another course does not raise them.
    std::sort(ends.begin(), ends.end());
    EXPECT_EQ(ends, (std::vector<std::string>{"FAIL 1", "FAIL 1", "FAIL 2", "FAIL 2", "FAIL 2", "FAIL 3", "SUCCESS 1"}));
}

// Passing the last course of the licence unlocks its bonus car and makes it current; later
// passes of a course of the passed licence unlock nothing again. The licence-passed window
// opens after the last course the first time, the detail window afterwards.
TEST_F(LicenseCourseTest, TheBonusCarComesOnceWithPassingTheLicence) {
    const std::string bonus = "ArvenaBastion";
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive}, bonus);
    ASSERT_FALSE(gm->HasVehicle(bonus));
    OpenScene(lic, 0);

    Start(0);
    Finish(0, 15);
    EXPECT_FALSE(gm->HasVehicle(bonus)) << "one course of two";
    UI()->NextButtonClicked();
    EXPECT_EQ(gm->currentLicenseCourse(), &lic->license.courses[1]);
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail);
    EXPECT_EQ(UI()->shownCourse.get(), objs[1]);
    EXPECT_TRUE(objs[1]->gameObject()->activeSelf());

    Start(1);
    Finish(1, 15);
    EXPECT_TRUE(gm->HasVehicle(bonus));
    EXPECT_EQ(gm->vehicleInventory.currentVehicleId, bonus);
    EXPECT_TRUE(lic->license.completed);
    UI()->NextButtonClicked();
    EXPECT_EQ(UI()->open, LicenceWindow::LicenseFinish);
    EXPECT_TRUE(manager->licenseFinishShown);

    gm->vehicleInventory.currentVehicleId = gm->defaultVehicle();
    for (size_t course : {0u, 1u}) {
        Start(course);
        Finish(course, 9);  // a first gold: paid, but no car again
        EXPECT_EQ(level->Data->money, 2500);
    }
    EXPECT_EQ(gm->vehicleInventory.currentVehicleId, gm->defaultVehicle()) << "the bonus car was not unlocked again";
    EXPECT_EQ(std::count_if(gm->vehicleInventory.vehicles.begin(), gm->vehicleInventory.vehicles.end(),
                            [&](const UserVehicle& v) { return v.vehicleId == bonus; }),
              1);
    UI()->NextButtonClicked();
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail) << "the licence-passed window shows once";

    // A later visit of the passed licence: its first binding with the windows remembers it.
    manager->uiManager = nullptr;
    manager->licenseFinishShown = false;
    manager->Set(UI());
    EXPECT_TRUE(manager->licenseFinishShown);
}

// A brake course ends when the real car stands in its box: all four wheels inside pass, three
// fail as a crash.
TEST_F(LicenseCourseTest, TheBrakeBoxPassesFourWheelsAndFailsThree) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Brake});
    OpenScene(lic, 0);
    Start(0);
    // The car's wheels relative to its root, for a stop yawed 30 degrees.
    std::vector<Vector3> wheels;
    float radius = 0;
    for (SphereCollider* s : level->Car()->gameObject()->GetComponentsInChildren<SphereCollider>(true))
        if (s->gameObject()->layer() == Layers::wheel) {
            wheels.push_back(s->transform()->position() - level->CarTransform()->position());
            radius = s->radius();
        }
    ASSERT_EQ(wheels.size(), 4u);
    const Quaternion yaw = Quaternion::Euler(0, 30, 0);
    const Vector3 box = finishes[0]->transform()->position();
    // Inside: the wheel's sphere overlaps the 6 x 4 m box, with a margin either way.
    auto inside = [&](Vector3 root, Vector3 w) {
        const Vector3 p = root + yaw * w;
        return std::abs(p.x - box.x) < 3 + radius - 0.1f && std::abs(p.z - box.z) < 2 + radius - 0.1f;
    };
    auto outside = [&](Vector3 root, Vector3 w) {
        const Vector3 p = root + yaw * w;
        return std::abs(p.x - box.x) > 3 + radius + 0.1f || std::abs(p.z - box.z) > 2 + radius + 0.1f;
    };
    Vector3 threeIn;
    for (float dz = 0; dz < 4; dz += 0.05f) {
        const Vector3 root{box.x, StartOf(0).y, box.z + dz};
        const int in = static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [&](Vector3 w) { return inside(root, w); }));
        const int out = static_cast<int>(std::count_if(wheels.begin(), wheels.end(), [&](Vector3 w) { return outside(root, w); }));
        if (in == 3 && out == 1) {
            threeIn = root;
            break;
        }
    }
    ASSERT_NE(threeIn, Vector3::zero()) << "a stop with one wheel out";

    struct Row {
        const char* name;
        Vector3 stop;
        bool passed;
    };
    const Row rows[] = {{"three wheels in", threeIn, false}, {"four wheels in", {box.x, StartOf(0).y, box.z}, true}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Start(0);
        level->Data->lapTimer = 12;
        level->Car()->Rigid->Teleport(row.stop, row.passed ? Quaternion::identity() : yaw);
        ASSERT_TRUE(RunUntil(LevelState::GameOver, 120));
        EXPECT_EQ(objs[0]->completed, row.passed);
        EXPECT_EQ(objs[0]->crashed, !row.passed);
        EXPECT_EQ(UI()->open, LicenceWindow::CourseResult);
        const UserLicense* record = gm->FindUserLicense(VehicleClass::Rally2WD);
        EXPECT_EQ(record && record->IsCourseCompleted(0), row.passed);
    }
}

// Going to the next course shows the licence-course interstitial after every third course
// started in the scene (none started counts too), only on the second and later licences; the
// third, sixth... course start preloads one.
TEST_F(LicenseCourseTest, TheInterstitialComesEveryThirdCourseOnLaterLicences) {
    const std::vector<Mission> seven(7, Mission::Drive);
    LicenseObj* first = AddLicense(VehicleClass::Rally2WD, "B", seven);
    LicenseObj* second = AddLicense(VehicleClass::GroupB, "A", seven);
    struct Row {
        LicenseObj* licence;
        std::vector<int> offeredAfter;    // licensePlayed values whose next course showed one
        std::vector<int> preloadedAfter;  // licensePlayed values whose start preloaded one
    };
    for (const Row& row : {Row{first, {}, {}}, Row{second, {0, 3, 6}, {3, 6}}}) {
        SCOPED_TRACE(row.licence->license.licenseName);
        OpenScene(row.licence, 0);
        std::vector<int> offered, preloaded;
        for (int played = 0; played <= 6; ++played) {
            if (played > 0) {
                const int before = GameAds::staticInterstitialRequests;
                level->SelectAndStartCourse(objs[0]);
                if (GameAds::staticInterstitialRequests > before) preloaded.push_back(level->licensePlayed);
            }
            ASSERT_EQ(level->licensePlayed, played);
            const int before = GameAds::staticInterstitialOffers;
            level->GoToNextCourse();
            if (GameAds::staticInterstitialOffers > before) offered.push_back(played);
            EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail) << "the next course's detail follows the interstitial";
        }
        EXPECT_EQ(offered, row.offeredAfter);
        EXPECT_EQ(preloaded, row.preloadedAfter);
        CloseScene();
    }
}

// The end of a demonstration counts as a gold run; for a course not passed yet it returns to
// that course's detail window, for a passed one it moves on to the next course.
TEST_F(LicenseCourseTest, TheEndOfADemonstrationReturnsToItsCourseUnlessPassed) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive});
    lic->license.courses[0].replayData = Demo(0, 1.0f);
    OpenScene(lic, 0);
    Start(0);
    ASSERT_NE(level->licenseGhost, nullptr);

    level->SelectAndWatchDemo(objs[0]);
    EXPECT_TRUE(level->Player->demo);
    EXPECT_FALSE(level->licenseGhost->gameObject()->activeSelf()) << "no ghost beside the demonstration";
    Go();
    ASSERT_TRUE(RunUntil(LevelState::GameOver, 200));
    EXPECT_GT(level->CarTransform()->position().z, 8.0f) << "the car drove the demonstration";
    EXPECT_FLOAT_EQ(level->Data->gameTime, kGold);
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail);
    EXPECT_EQ(UI()->shownCourse.get(), objs[0]);
    EXPECT_EQ(gm->currentLicenseCourse(), &lic->license.courses[0]);
    EXPECT_EQ(gm->finance.money, gm->allSettings.gameSettings.defaultMoney) << "a demonstration pays nothing";

    Start(0);
    Finish(0, 12);
    ASSERT_TRUE(lic->license.courses[0].completed);
    level->SelectAndWatchDemo(objs[0]);
    Go();
    ASSERT_TRUE(RunUntil(LevelState::GameOver, 200));
    EXPECT_EQ(gm->currentLicenseCourse(), &lic->license.courses[1]);
    EXPECT_EQ(UI()->open, LicenceWindow::CourseDetail);
    EXPECT_EQ(UI()->shownCourse.get(), objs[1]);
}

// A retry and a move to the next course reuse the scene, the manager and the car: each takes
// at most 20 ms (the course with a demonstration makes its ghost on the first start).
TEST_F(LicenseCourseTest, ACourseChangeTakesAtMostTwentyMilliseconds) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Drive, Mission::Drive});
    lic->license.courses[1].replayData = Demo(1, 5.0f);
    OpenScene(lic, 0);
    const LevelManager* sameLevel = level;
    const VehicleController* sameCar = level->Car();
    using Clock = std::chrono::steady_clock;
    auto ms = [](Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); };
    double retry = 0, next = 0;
    for (size_t course = 0; course < 3; ++course) {
        Start(course);
        Frames(30);
        auto t0 = Clock::now();
        level->SelectAndStartCourse(objs[course]);
        retry = std::max(retry, ms(Clock::now() - t0));
        Go();
        Finish(course, 15);
        t0 = Clock::now();
        UI()->NextButtonClicked();
        if (course + 1 < 3) level->SelectAndStartCourse(objs[course + 1]);
        next = std::max(next, ms(Clock::now() - t0));
        Frames(1);
    }
    EXPECT_EQ(LevelManager::Instance, sameLevel);
    EXPECT_EQ(level->Car(), sameCar);
    std::printf("licence course change: retry %.3f ms, next course %.3f ms (worst of 3)\n", retry, next);
    RecordProperty("retry_ms", std::to_string(retry));
    RecordProperty("next_course_ms", std::to_string(next));
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_UNDEFINED__)
    constexpr double kAllowedMs = 80;  // a sanitizer build runs several times slower
#else
    constexpr double kAllowedMs = 20;
#endif
    EXPECT_LE(retry, kAllowedMs);
    EXPECT_LE(next, kAllowedMs);
}

// The licence windows' manager opens exactly one window at a time and hides them all; without
// windows it keeps the same state.
TEST_F(LicenseCourseTest, TheLicenceWindowsOpenOneAtATime) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive}, gm->defaultVehicle());
    OpenScene(lic, 0);
    LicenseUIManager* ui = UI();
    GameObject* bare = GameObject::Create("BareLicenseUI");
    auto* none = bare->AddComponent<LicenseUIManager>();
    struct Row {
        LicenceWindow window;
        bool (*isOpen)(const LicenseUIManager&);
    };
    const Row rows[] = {{LicenceWindow::CourseResult, [](const LicenseUIManager& m) { return m.resultWindow->isOpen(); }},
                        {LicenceWindow::LicenseBonus, [](const LicenseUIManager& m) { return m.licenseBonusWindow->isOpen(); }},
                        {LicenceWindow::LicenseFinish, [](const LicenseUIManager& m) { return m.licenseFinishedWindow->isOpen(); }},
                        {LicenceWindow::CourseDetail, [](const LicenseUIManager& m) { return m.detailWindow->isOpen(); }}};
    for (const Row& row : rows) {
        for (LicenseUIManager* m : {ui, none}) {
            m->Hide();
            ASSERT_FALSE(m->gameObject()->activeSelf());
            switch (row.window) {
            case LicenceWindow::CourseResult: m->OpenCourseResult(objs[0]); break;
            case LicenceWindow::LicenseBonus: m->OpenLicenseBonus(); break;
            case LicenceWindow::LicenseFinish: m->OpenLicenseFinish(objs[0]); break;
            default: m->OpenCourseDetail(objs[0]); break;
            }
            EXPECT_TRUE(m->gameObject()->activeSelf());
            EXPECT_EQ(m->open, row.window);
        }
        for (const Row& other : rows) EXPECT_EQ(other.isOpen(*ui), other.window == row.window);
    }
    ui->Hide();
    for (const Row& other : rows) EXPECT_FALSE(other.isOpen(*ui));
    EXPECT_EQ(ui->open, LicenceWindow::None);
}

// The ghost drives the demonstration through the course's finish (a drive course) or stops in
// its box (a brake course) while the player's car stands still on its start: the ghost is not
// the player and its car judges nothing.
TEST_F(LicenseCourseTest, TheGhostAtTheFinishJudgesNothing) {
    LicenseObj* lic = AddLicense(VehicleClass::Rally2WD, "B", {Mission::Drive, Mission::Brake});
    lic->license.courses[0].replayData = Demo(0, kFinishAhead / 10.0f + 1);  // through the line
    lic->license.courses[1].replayData = Demo(1, kFinishAhead / 10.0f);      // ends in the box
    OpenScene(lic, 0);
    for (size_t course : {0u, 1u}) {
        SCOPED_TRACE(course);
        Start(course);
        ASSERT_NE(level->licenseGhost, nullptr);
        ASSERT_TRUE(level->licenseGhost->gameObject()->activeSelf());
        Frames(330);  // the ghost's run and a while after it
        EXPECT_LT(DistanceToStart(course), 1.0f) << "the player's car stood still";
        const Vector3 end = lic->license.courses[course].replayData.snapshots->back().position;
        EXPECT_LT(Vector3::Distance(level->licenseGhost->transform()->position(), end), 0.5f) << "the ghost drove";
        EXPECT_EQ(level->levelState, LevelState::Started);
        EXPECT_EQ(finishes[course]->wheels, 0);
    }
}

