/*
 * Carries out what the race's buttons ask for: leaving, moving on, reloading, and watching the run
 * again. WatchReplayButton puts the player and the opponents back, readies the camera points and
 * shows the counter; OnReplayTrigger then steps through those points while the replay runs.
 * Pausing, resuming and leaving a replay go through Delegates::OnReplayStateChanged, whose two end
 * states lead to a game over. The remaining methods switch controls and build the texts of the
 * quit event, which the reported flag limits.
 */
#include <exception>
#include <vector>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "foundation/AudioController.h"
#include "foundation/CareerDB.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/License.h"
#include "foundation/LicenseCourse.h"
#include "race/CounterUI.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "vehicles/ai/Ghost.h"
#include "services/Analytics.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/controls/InputManager.h"
#include "vehicles/replay/ReplayCameraPoint.h"

namespace {
constexpr int kMenuFrameRate = 30;
constexpr float kSceneChangeDelay = 0.6f;  // s

// The audio manager stops every sound; a failure there never blocks leaving the race.
void StopAllSounds() {
    if (AudioController* audio = AudioController::Instance) {
        try {
            audio->StopAll();
        } catch (const std::exception& e) {
            Log::Warning(std::string("StopAll: ") + e.what());
        }
    }
}

// An empty reference is skipped, so callers only have to check the index.
void SetPointEnabled(const Ref<ReplayCameraPoint>& p, bool on) {
    if (ReplayCameraPoint* point = p.get()) point->setEnabled(on);
}
}  // namespace

void LevelManager::ExitButton() {
    Custom::ChangeFrameRate(kMenuFrameRate);
    StopAllSounds();
    Exit();
    ExitAction();
}

void LevelManager::ExitAction() {
    // Cleared here and not in GoCareerNextAction, which needs the season CareerNextButton has just
    // selected.
    GameManager::selectedMenuSeason = nullptr;
    if (GameManager* gm = GameManager::Instance) gm->BackToMainMenu(kSceneChangeDelay);
}

void LevelManager::CareerNextButton() {
    GameManager* gm = GameManager::Instance;
    if (gm && gm->careerDB()) {
        // Looked up before the scene change, from the season just raced. Without a career database
        // the earlier selection stays.
        GameManager::selectedMenuSeason = gm->careerDB()->FindSeason(gm->currentSeasonId());
        gm->selectedMenuSeasonDebug = GameManager::selectedMenuSeason;
    }
    StopAllSounds();
    GoCareerNextAction();
}

void LevelManager::GoCareerNextAction() {
    if (GameManager* gm = GameManager::Instance) gm->BackToMainMenu(kSceneChangeDelay);
}

void LevelManager::ReloadButton() {
    Custom::ChangeFrameRate(kMenuFrameRate);
    Exit();
    // Tested after Exit(), so a component that is disabled by then starts no reload.
    if (enabled()) ReloadLevelAction();
}

void LevelManager::ReloadLevelAction() {
    // The message goes out before the load is requested; with nobody listening the load still
    // follows.
    if (Delegates::OnSomethingLoading.HasSubscribers())
        Delegates::OnSomethingLoading.Raise(true, "Now Loading...\nPlease Wait", "", 1.0f, false, 5.0f);
    if (GameManager* gm = GameManager::Instance) gm->LoadGame(kSceneChangeDelay, true);
}

void LevelManager::WatchReplayButton() {
    if (AudioController* audio = AudioController::Instance) audio->DecreaseLevelSoundtrackVolume(false, 0.1f);
    Custom::ChangeFrameRate(kMenuFrameRate);
    if (vehicleCamera) vehicleCamera->SetAudioListener(true);
    OnCarRefresh(true);
    if (Player) {
        Player->Reposition();
        ResetPlayer();
        Player->PrepareReplay();
        Player->Initialize();
    }
    for (auto& ai : ais) {
        if (!ai) continue;
        if (recordAIForReplay) {
            // An opponent that reached the route's end is shown again; one without a run sits out.
            if (ai->PrepareOpponentReplay()) ai->ModeSettings();
        } else if (GameObject* car = ai->go.get()) {
            // Must precede Destroy, or the ranking would keep a pointer to the driver of a
            // destroyed car. The cast gives the pointer the type of the list's entries.
            std::erase(racers, static_cast<IRacer*>(ai->aiController.get()));  // ranked no more
            Object::Destroy(car);
        }
    }
    // Waits until the loop is done, because the loop walks this very list. Without recordings its
    // cars have just been destroyed.
    if (!recordAIForReplay) ais.clear();
    // Comes after the player's preparation, since Player->demo decides whether the points are
    // collected.
    CacheReplayCamPoints();
    ChangeLevelState(LevelState::Initialize);
    SetAssistState();
    // The cup belongs to the results, which the counter's showing closes.
    HideCup();
    ShowCounter(true);
}

void LevelManager::PauseReplayButton() {
    // Ignored outside Started, so neither the start lights nor the results can be paused.
    if (levelState == LevelState::Started) Delegates::OnReplayStateChanged.Raise(ReplayState::Paused);
}

void LevelManager::UnpauseReplayButton() {
    if (levelState == LevelState::Started) Delegates::OnReplayStateChanged.Raise(ReplayState::Playbacking);
}

void LevelManager::ExitReplayButton() {
    // Leaving during the replay's start lights: the lights stop first, so their count can no
    // longer start the replay after it has been aborted.
    if (GameObject* counter = counterWindow.get(); counter && counter->activeSelf()) {
        // Stop() is preferred because hiding the window is all that can be done for a counter
        // without CounterUI.
        if (auto* lights = counter->GetComponent<CounterUI>()) lights->Stop();
        else counter->SetActive(false);
    }
    // Takes back the OnCarRefresh(true) of WatchReplayButton.
    OnCarRefresh(false);
    Delegates::OnReplayStateChanged.Raise(ReplayState::Aborted);
}

// The first replay collects the points from the scene; later ones find the list filled and just
// rewind to point 0. Both ways end with one point enabled, the one the camera is given.
void LevelManager::CacheReplayCamPoints() {
    if (!replayCamPoints.empty()) {
        // The old point goes off before the index is reset, otherwise it would stay enabled beside
        // point 0. The range check covers an index that does not fit the list.
        if (currentReplayPointInd >= 0 && currentReplayPointInd < static_cast<int>(replayCamPoints.size()))
            SetPointEnabled(replayCamPoints[currentReplayPointInd], false);
        currentReplayPointInd = 0;
        SetPointEnabled(replayCamPoints[0], true);
    } else {
        if (!replayPointsParent) replayPointsParent = GameObject::FindWithTag("ReplayPositionsParent");
        if (!replayPointsParent) {
            Log::Info("ReplayPositionsParent tag yok, replay konumları eksik");
            return;
        }
        // Outside a replay the points are switched off and the list stays empty, so a later call
        // during a replay still collects them.
        if (!Player || !Player->demo) {
            replayPointsParent->SetActive(false);
            return;
        }
        replayPointsParent->SetActive(true);
        for (ReplayCameraPoint* p : replayPointsParent->GetComponentsInChildren<ReplayCameraPoint>(true)) {
            // Each point starts disabled; the first is enabled once the list is complete.
            p->setEnabled(false);
            replayCamPoints.emplace_back(p);
        }
        replayCamPointsCached = true;
        currentReplayPointInd = 0;
        if (replayCamPoints.empty()) {
            // A parent without points: the replay keeps the chase camera.
            Log::Warning("ReplayPositionsParent has no ReplayCameraPoint; the replay keeps the chase camera");
            return;
        }
        SetPointEnabled(replayCamPoints[0], true);
    }
    if (vehicleCamera) {
        // Index 0 is valid here: the rewinding branch needs a filled list and the collecting
        // branch returns on an empty one.
        vehicleCamera->SetReplayCamPoint(replayCamPoints[0].get());
        vehicleCamera->SetCamMode(CamMode::REPLAY);
    }
}

void LevelManager::OnReplayTrigger() {
    GameManager* gm = GameManager::Instance;
    if ((gm && gm->isLicenseMode()) || !vehicleCamera) return;
    // Signed, so it compares with the int index. With 3 points the index goes 0, 1, 2 and the next
    // trigger finds 2 + 1 >= 3; with no points 0 + 1 >= 0 returns at once.
    const int count = static_cast<int>(replayCamPoints.size());
    // Past the last point nothing changes: the last camera stays.
    if (currentReplayPointInd + 1 >= count) return;
    SetPointEnabled(replayCamPoints[currentReplayPointInd], false);
    ++currentReplayPointInd;
    SetPointEnabled(replayCamPoints[currentReplayPointInd], true);
    vehicleCamera->SetReplayCamPoint(replayCamPoints[currentReplayPointInd].get());
}

void LevelManager::ChangeInputControl(Control control) {
    // Set even when there is no car, and cleared by any control other than the two tilt ones.
    InputManager::TiltActive = control == Control::TiltAuto || control == Control::TiltManual;
    if (VehicleController* car = Car()) car->inputs.SetInputControl(control);
    SetCtrlUIs();
}

void LevelManager::ChangeDrivingAssistState(bool state) {
    if (Player) Player->ChandeDrivingAssistState(state);
}

std::string LevelManager::SonEkran() const {
    // A plain mode is the one left after a reset: no race was chosen, so there is no screen.
    GameManager* gm = GameManager::Instance;
    const ModeClass mode = gm ? gm->currentGameMode() : ModeClass::None;
    // OnApplicationQuit takes an empty text as nothing to report. A missing manager counts as None
    // and goes through ModeClassName like any other mode.
    return mode == ModeClass::Mode ? std::string() : std::string(ModeClassName(mode));
}

// Numbers are shown from one: course index 2 reads "3". A missing course or career database shows
// as 0, since the database's fallback of -1 also gets one added.
std::string LevelManager::EkranDetay() const {
    GameManager* gm = GameManager::Instance;
    if (!gm) return {};
    switch (gm->currentGameMode()) {
        case ModeClass::LicenseMode: {
            License* license = gm->currentLicense();
            LicenseCourse* course = gm->currentLicenseCourse();
            return (license ? license->licenseName : std::string()) + " - " +
                   std::to_string(course ? course->index + 1 : 0) + " ";
        }
        case ModeClass::Career: {
            CareerDB* db = gm->careerDB();
            const int season = db ? db->GetIndex(gm->currentSeasonId()) : -1;
            // The event is looked up within the season found above, so the two calls keep this
            // order.
            const int event = db ? db->GetEventIndex(season, gm->currentEventId()) : -1;
            return "Event " + std::to_string(season + 1) + " - " + std::to_string(event + 1) + " ";
        }
        case ModeClass::Arena:
        case ModeClass::Training: return "Track " + gm->levelTrackName();
        default: return {};
    }
}

void LevelManager::OnApplicationFocus(bool focused) {
    if (focused) reported = false;
}

// The quit event of a race scene: once per focus, only with a mode; a failure is ignored.
void LevelManager::OnApplicationQuit() {
    if (!Analytics::Instance || reported || SonEkran().empty()) return;
    try {
        Analytics::Instance->OyundanCikti(SonEkran(), EkranDetay());
    } catch (const std::exception&) {
    }
    // Also set after a failed send, which is therefore not repeated until the focus returns.
    reported = true;
}
