#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "foundation/AudioController.h"
#include "race/HUDText.h"
#include "race/LevelManager.h"
#include "vehicles/car/VehicleController.h"

// The arena's first checkpoint, its counting and its clock. Where later checkpoints go, their
// time bonus and the continue offer after a time-out come with the arena mode; until then a
// counted checkpoint is re-armed where it stands and a time-out always ends the race.

void LevelManager::SpawnCheckpoint() {
    if (timeUp()) return;
    if (!checkpointObj) {
        Log::Info("Checkpoint eklenmemiş.");
        return;
    }
    if (firstCheckpointSpawn && checkpointFirstPos) {
        lastCheckpont = checkpointFirstPos;
        checkpointObj->SetPositionAndRotation(checkpointFirstPos->position(), checkpointFirstPos->rotation());
        checkpointObj->gameObject()->SetActive(true);
        firstCheckpointSpawn = false;
    }
    checkpointArmed = true;
    checkpointPlacedFrame = Time::frameCount();
}

void LevelManager::OnCheckpointTriggered(const Collider* other) {
    if (!IsPlayingState() || !checkpointArmed || !other || !Car()) return;
    if (checkpointPlacedFrame == Time::frameCount()) return;
    if (other->gameObject()->GetComponentInParent<VehicleController>() != Car()) return;
    checkpointArmed = false;
    if (Player) Player->UnlockInputs();
    if (AudioController* audio = AudioController::Instance) {
        audio->TimeAlert(false);
        audio->Checkpoint(true);
    }
    if (Data) {
        ++Data->totalCheckpoints;
        if (Huds) Huds->UpdateCheckpoints(Data->totalCheckpoints);
    }
    SpawnCheckpoint();
}

void LevelManager::ArenaUpdate() {
    AudioController* audio = AudioController::Instance;
    if (levelState == LevelState::Started && Data && Data->countDownTimer <= 0) {
        if (audio) audio->TimeAlert(false);
        ChangeLevelState(LevelState::Timeout);
        return;
    }
    if (levelState == LevelState::Timeout && !timeUp()) {
        if (Car() && Car()->VelocityMagnitude >= 1) return;
        if (audio) audio->TimeAlert(false);
        ChangeLevelState(LevelState::GameOver);
        return;
    }
    if (levelState == LevelState::Started && Data && Data->countDownTimer < 6 && audio) audio->TimeAlert(true);
    if (IsPlayingState() && Data && !(Player && Player->demo)) {
        const float dt = Time::deltaTime();
        Data->lapTimer += dt;
        if (Data->countDownTimer > 0) Data->countDownTimer -= dt;
    }
}

bool LevelManager::CanContinuePlaying() const { return false; }
PriceGroup LevelManager::CalculateContinuePrice() const { return {}; }
float LevelManager::CalculateContinueTime() const { return 0; }
void LevelManager::PurchaseContinue() {}
void LevelManager::ContinueGame() {}
void LevelManager::SwichContinueToPayable() {}
