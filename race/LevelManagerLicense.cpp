/*
 * Takes a licence course from the moment it is picked to the step to the next one.
 * SelectAndStartCourse and SelectAndWatchDemo select the course in GameManager and LicenseManager,
 * put the reused player car at its start and reset the run through GameReady. While the run is in
 * play, LicenseUpdate checks the limit and moves the clock; the verdict falls in OnLicenseFinished
 * or OnLicenseFailed. Both move levelState to GameOver, so a second verdict on the same run stops
 * at their Started check. GoToNextCourse then moves on, using the same licensePlayed counter as
 * the start.
 */
#include <algorithm>
#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/save/SaveStore.h"
#include "engine/save/SaveTransaction.h"
#include "foundation/AudioController.h"
#include "foundation/HierarchyUtil.h"
#include "foundation/LevelValues.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "foundation/LicenseCourseObj.h"
#include "foundation/UserLicense.h"
#include "foundation/Vehicle.h"
#include "race/Cup3D.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseManager.h"
#include "services/Analytics.h"
#include "services/GameAds.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectReplayer.h"

// Licence courses: one scene holds every course of a licence and the courses are played one
// after another in it. A course starts (or its demonstration plays) from the course detail
// window; the clock, the brake box and the finish judge the run; the result pays the first
// cup, records the course, unlocks the licence's bonus car and opens the result window.

namespace {
GameManager* Game() { return GameManager::Instance; }

// Licence courses started in a scene between two licence-course interstitials.
constexpr int kCoursesPerInterstitial = 3;

void CourseEndEffects(VehicleCamera* camera) {
    if (AudioController* audio = AudioController::Instance) {
        audio->GameOver();
        audio->DecreaseLevelSoundtrackVolume(true, 0.1f);
    }
    if (camera) camera->GameOver();
}

// A value outside the three cups yields an empty string. The names go into the analytics event, so
// a changed spelling here changes what is reported.
const char* CupName(CupType cup) {
    switch (cup) {
    case CupType::Gold: return "Gold";
    case CupType::Silver: return "Silver";
    case CupType::Bronz: return "Bronz";
    }
    return "";
}

// The licence and course numbers the analytics events carry.
std::string LicenseName() {
    const License* l = Game() ? Game()->currentLicense() : nullptr;
    return l ? l->licenseName : std::string();
}
// index counts from 0 and is reported from 1: index 0 is sent as course 1, which leaves 0 to mean
// that no course is selected.
int CourseNumber() {
    const LicenseCourse* c = Game() ? Game()->currentLicenseCourse() : nullptr;
    return c ? c->index + 1 : 0;
}

// Reporting must not disturb the result of a run: without an Analytics instance it does nothing,
// and a std::exception from the call ends here as a logged warning.
void ReportCourseEnd(bool success, const std::string& cup, int attempt) {
    if (!Analytics::Instance) return;
    try {
        Analytics::Instance->LisansBitti(LicenseName(), CourseNumber(), success, cup, attempt);
    } catch (const std::exception& e) {
        Log::Warning(std::string("analytics: ") + e.what());
    }
}

bool CourseRecorded() { return Game() && Game()->licenseCourseRecorded(); }
}  // namespace

void LevelManager::SelectAndStartCourse(LicenseCourseObj* obj) {
    if (!obj || !obj->course) {
        Log::Error("licence: a course object without its course cannot start");
        return;
    }
    GameManager* gm = Game();
    // Read before SelectCourse replaces the current course. OnLicenseFailed compares this index
    // with the failed course to decide whether the attempt count goes up; -1 means that no course
    // was selected before.
    const LicenseCourse* before = gm ? gm->currentLicenseCourse() : nullptr;
    prevCourseIndex = before ? before->index : -1;
    ++licensePlayed;
    OnCarRefresh(true);
    // The ghost may still hold the previous course's run, so it is hidden first;
    // SpawnLicensePlayer brings it back if the new course is recorded.
    if (licenseGhost) licenseGhost->gameObject()->SetActive(false);
    if (gm) gm->SelectCourse(obj->course);
    if (licenseManager) licenseManager->SelectCourse(obj);
    SpawnLicensePlayer();
    // Requested here and shown in GoToNextCourse, which tests the same count. Starts 3, 6 and 9
    // request one, and moving on before another start finds the count unchanged and shows it.
    // Licence index 0 has none.
    if (gm && gm->CurrentLicenseIndex() > 0 && licensePlayed % kCoursesPerInterstitial == 0)
        GameAds::RequestStaticInterstitial();
}

// Shows the recorded run with the player's own car, so the ghost stays hidden. The course is
// selected first because CourseRecorded and the start point are asked for the current course.
void LevelManager::SelectAndWatchDemo(LicenseCourseObj* obj) {
    if (!obj || !obj->course) {
        Log::Error("licence: a course object without its course has no demonstration");
        return;
    }
    if (GameManager* gm = Game()) gm->SelectCourse(obj->course);
    if (licenseManager) licenseManager->SelectCourse(obj);
    if (Player) Player->spawnpoint = licenseManager ? licenseManager->Spawnpoint() : nullptr;
    if (licenseGhost) licenseGhost->gameObject()->SetActive(false);
    ResetPlayer();
    if (!CourseRecorded() || !Player) {
        // Nothing to watch: the course is driven instead.
        SelectAndStartCourse(obj);
        return;
    }
    Player->PrepareLicenseReplayData();
    Player->Clear();
    Player->Reposition();
    OnCarRefresh(true);
    GameReady();
    ShowCounter(true);
}

// Puts the car on the selected course's start and opens a new run. PrepareGameForMode normally has
// the Player ready; if not, it is built here from the course's vehicle. Later courses reuse the
// car, so the spawn point is set again on each call.
void LevelManager::SpawnLicensePlayer() {
    Transform* start = licenseManager ? licenseManager->Spawnpoint() : nullptr;
    if (!Player) {
        Player = std::make_unique<PlayerComponent>();
        const LicenseCourse* course = Game() ? Game()->currentLicenseCourse() : nullptr;
        Player->vehicleData = course ? Game()->GetVehicleById(course->vehicleId) : nullptr;
        Player->spawnpoint = start;
        SpawnPlayer();
    }
    Player->spawnpoint = start;
    ResetPlayer();
    Player->Reposition();
    Player->Initialize();
    if (CourseRecorded()) SpawnLicenseGhost();
    OnCarRefresh(true);
    GameReady();
    ShowCounter(false);
}

void LevelManager::ResetPlayer() {
    if (!Player) return;
    Player->ClearVehicleVelocity();
    Player->Reset();
}

// Creates the ghost on first use and keeps it; later courses just hand it another recording. If
// the vehicle or its prefab is not found, licenseGhost stays empty and the course runs without
// one.
void LevelManager::SpawnLicenseGhost() {
    GameManager* gm = Game();
    LicenseCourse* course = gm ? gm->currentLicenseCourse() : nullptr;
    if (!licenseGhost) {
        const Vehicle* car = course ? gm->GetVehicleById(course->vehicleId) : nullptr;
        if (const Prefab* prefab = car ? Prefab::Find(car->ghostPrefab) : nullptr)
            licenseGhost = KelLib::Utils::HierarchyUtil::Create<ObjectReplayer>(prefab, nullptr, true);
        // The ghost only shows the recorded run: it pushes no car, and its body and wheels
        // cross no finish line and stand in no brake box.
        if (licenseGhost)
            for (Collider* c : licenseGhost->gameObject()->GetComponentsInChildren<Collider>(true)) c->setEnabled(false);
    }
    ObjectReplayer* ghost = licenseGhost.get();
    if (!ghost) return;
    if (!course || !CourseRecorded()) {
        ghost->gameObject()->SetActive(false);
        return;
    }
    ghost->gameObject()->SetActive(true);
    ghost->replayData = course->replayData;  // shared with the course, as the player's replay is
    ghost->Prepare();
    ghost->Reposition();
}

// The limit is checked before the clock moves, so a run fails on the frame after lapTimer passes
// it. In a demonstration neither timer moves.
void LevelManager::LicenseUpdate() {
    if (!IsPlayingState()) return;
    CheckLicenseState();
    if (!Data || (Player && Player->demo)) return;
    const float dt = Time::deltaTime();
    Data->lapTimer += dt;
    if (Data->countDownTimer > 0) Data->countDownTimer -= dt;
}

void LevelManager::CheckLicenseState() {
    const LicenseCourse* course = Game() ? Game()->currentLicenseCourse() : nullptr;
    // Only a course with a demonstration has a time limit, and a race course has none.
    if (!course || course->missionType == LicenseMissionType::Race || !Car() || Player->demo || !CourseRecorded()) return;
    if (Data && Data->lapTimer > course->bronzeCupScore) OnLicenseFailed();
}

void LevelManager::LicenseFixedUpdate() {
    ObjectReplayer* ghost = licenseGhost.get();
    if (ghost && ghost->enabled() && ghost->gameObject()->activeSelf()) ghost->_FixedUpdate();
}

// Nothing is judged while the speed is above 1, so the car has to be almost at rest. Then wheels
// == 4 leads to the finish and another count, such as 3, to a failure.
void LevelManager::CheckBakingState(int wheels) {
    if (levelState != LevelState::Started || !Car() || Car()->VelocityMagnitude > 1) return;
    if (wheels == 4) OnLicenseFinished();
    else OnLicenseFailed();
}

// Reaching the finish is not yet a pass: CheckCompleted decides that on the final Data. A
// demonstration leaves after the effects and the state change, so it pays, records and reports
// nothing.
void LevelManager::OnLicenseFinished() {
    deneme = 1;
    if (levelState != LevelState::Started) return;
    CourseEndEffects(vehicleCamera.get());
    ChangeLevelState(LevelState::GameOver);
    if ((Player && Player->demo) || !Data) return;
    Data->GameOver();
    Data->CheckCompleted();
    if (!Data->completed) {
        if (licenseManager) licenseManager->CourseFinished(Data->ModeScore(), false, Data->cup, false, false);
        ReportCourseEnd(false, "", deneme);
        return;
    }

    Data->CheckCup();
    GameManager* gm = Game();
    License* license = gm ? gm->currentLicense() : nullptr;
    const LicenseCourse* course = gm ? gm->currentLicenseCourse() : nullptr;
    UserLicense* record = gm && license ? gm->FindUserLicense(license->vehicleClass) : nullptr;
    // Read before CompleteCurrentCourse can mark the licence completed; afterwards the first pass
    // could not be told from a repeat.
    const bool wasCompleted = record && record->completed;
    {
        // The money, the course record and the bonus car reach the disk together or not at all.
        SaveTransaction saves(SaveStore::Main());
        int amount = 0;
        // A cup already held on this course leaves amount at 0. Otherwise the prize is capped by
        // modeMaxMoney: cup money of 500 under a cap of 400 pays 400.
        if (Data->wonCup && gm) {
            const bool held = record && course && record->CourseContainsCup(course->index, Data->cup);
            const LevelValues* values = gm->levelValues();
            if (!held && values) amount = std::min(values->GetCupMoney(Data->cup), gm->modeMaxMoney());
        }
        Data->money = amount;
        if (amount > 0 && gm) gm->UpdateMoney(amount, PriceType::Money, Operation::Add);
        if (gm) {
            const bool completedNow = gm->CompleteCurrentCourse(Data->ModeScore(), Data->cup, Data->wonCup);
            // The bonus car comes with passing the licence, not with every later pass of it.
            if (completedNow && !wasCompleted && license && !license->bonusVehicle.empty())
                if (const Vehicle* car = gm->GetVehicleById(license->bonusVehicle)) gm->UnlockBonusVehicle(car);
            gm->CommitProfileChange(saves);
        } else {
            saves.Commit();
        }
    }
    if (licenseManager) licenseManager->CourseFinished(Data->ModeScore(), true, Data->cup, true, false);
    // Cup() is null when cupObj is missing, so the branch below uses cupObj without a test of its
    // own.
    Cup3D* cup = Cup();
    if (cup && Data->wonCup) {
        cup->SetCup(Data->cup);
        cupObj->SetActive(true);
    } else {
        HideCup();
    }
    ReportCourseEnd(true, CupName(Data->cup), 1);
}

void LevelManager::OnLicenseFailed() {
    CourseEndEffects(vehicleCamera.get());
    if ((Player && Player->demo) || levelState != LevelState::Started) return;
    if (Data) Data->money = 0;
    ChangeLevelState(LevelState::GameOver);
    if (licenseGhost) licenseGhost->Abort();
    if (licenseManager) licenseManager->CourseFinished(Data ? Data->ModeScore() : 0, false, CupType::Bronz, false, true);
    ReportCourseEnd(false, "", deneme);
    // Attempts count while the same course is tried again.
    const LicenseCourse* course = Game() ? Game()->currentLicenseCourse() : nullptr;
    if (course && prevCourseIndex == course->index) ++deneme;
}

// The move itself sits in next, because a shown interstitial runs it later. It holds a Ref and
// gives up if the level manager is gone by then. When SetNextCourse finds no further course, the
// licence-passed path is taken.
void LevelManager::GoToNextCourse() {
    Ref<LevelManager> self(this);
    const std::function<void()> next = [self] {
        LevelManager* lm = self.get();
        if (!lm) return;
        LicenseManager* manager = lm->licenseManager.get();
        if (Game() && Game()->SetNextCourse()) {
            lm->PrepareGameData();
            if (manager) {
                manager->Set(nullptr);
                manager->ShowCourseDetail();
            }
        } else if (manager) {
            // Every course is done: the licence is passed.
            manager->Set(nullptr);
            manager->LicensePassed();
        }
    };
    GameManager* gm = Game();
    if (gm && gm->CurrentLicenseIndex() > 0 && licensePlayed % kCoursesPerInterstitial == 0) {
        // If the ad call throws, next runs from the handler, so the player is not left on the
        // finished course.
        try {
            GameAds::ShowStaticInterstitial(next);
        } catch (const std::exception& e) {
            Log::Warning(std::string("licence interstitial: ") + e.what());
            next();
        }
        return;
    }
    next();
}

// Hands out the manager's own list, not a copy: changes made through the pointer reach courseObjs,
// and the pointer must not outlive the manager.
std::vector<Ref<LicenseCourseObj>>* LevelManager::CurrentCourseObjs() {
    return licenseManager ? &licenseManager->courseObjs : nullptr;
}
