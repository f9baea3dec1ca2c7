#include "engine/core/Time.h"
#include "foundation/AudioController.h"
#include "race/LevelManager.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectReplayer.h"

// The licence course's clock, the brake-box judgement and the end of a course. The course
// result (money, records, windows, the demonstration ghost) comes with the licence courses.

namespace {
void CourseEndEffects(VehicleCamera* camera) {
    if (AudioController* audio = AudioController::Instance) {
        audio->GameOver();
        audio->DecreaseLevelSoundtrackVolume(true, 0.1f);
    }
    if (camera) camera->GameOver();
}
}  // namespace

void LevelManager::LicenseUpdate() {
    if (!IsPlayingState() || !Data || (Player && Player->demo)) return;
    const float dt = Time::deltaTime();
    Data->lapTimer += dt;
    if (Data->countDownTimer > 0) Data->countDownTimer -= dt;
}

void LevelManager::LicenseFixedUpdate() {
    ObjectReplayer* ghost = licenseGhost.get();
    if (ghost && ghost->enabled() && ghost->gameObject()->activeSelf()) ghost->_FixedUpdate();
}

void LevelManager::CheckBakingState(int wheels) {
    if (levelState != LevelState::Started || !Car() || Car()->VelocityMagnitude > 1) return;
    if (wheels == 4) OnLicenseFinished();
    else OnLicenseFailed();
}

void LevelManager::OnLicenseFinished() {
    deneme = 1;
    if (levelState != LevelState::Started) return;
    CourseEndEffects(vehicleCamera.get());
    ChangeLevelState(LevelState::GameOver);
}

void LevelManager::OnLicenseFailed() {
    CourseEndEffects(vehicleCamera.get());
    if ((Player && Player->demo) || levelState != LevelState::Started) return;
    if (Data) Data->money = 0;
    ChangeLevelState(LevelState::GameOver);
    if (licenseGhost) licenseGhost->Abort();
}

void LevelManager::ResetPlayer() {
    if (!Player) return;
    Player->ClearVehicleVelocity();
    Player->Reset();
}

void LevelManager::SelectAndStartCourse(LicenseCourseObj* obj) {}
void LevelManager::SelectAndWatchDemo(LicenseCourseObj* obj) {}
void LevelManager::SpawnLicensePlayer() {}
void LevelManager::SpawnLicenseGhost() {}
void LevelManager::CheckLicenseState() {}
void LevelManager::GoToNextCourse() {}
std::vector<Ref<LicenseCourseObj>>* LevelManager::CurrentCourseObjs() { return nullptr; }
