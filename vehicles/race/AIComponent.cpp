/*
 * Runs an opponent's slot by forwarding its calls to the Ghost that drives the car. The demo flag
 * decides who is in charge: while it is clear the ghost is prepared and stepped, and while it is
 * set the ghost is disabled and left unstepped for the replayer. The recorded run links the two,
 * with a copy kept when the route ends.
 */
#include "vehicles/race/AIComponent.h"

#include "engine/render/MeshFilter.h"
#include "race/LevelManager.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

// Looks up only what is unset, so repeated calls keep references already assigned.
void AIComponent::CacheComponents() {
    GameObject* car = go.get();
    if (!car) return;
    if (!Self) Self = car->transform();
    if (!aiController) aiController = car->GetComponent<Ghost>();
    if (!recorder) recorder = car->GetComponent<ObjectRecorder>();
    if (!replayer) replayer = car->GetComponent<ObjectReplayer>();
}

AIComponent::~AIComponent() {
    // The handler captures this slot, so a ghost outliving it would otherwise call into a
    // destroyed object.
    if (Ghost* ghost = aiController.get()) ghost->onRouteEnd = nullptr;
}

void AIComponent::ModeSettings() {
    CacheComponents();
    if (GameObject* car = go.get())
        if (MeshFilter* filter = car->GetComponentInChildren<MeshFilter>(true)) filter->setSharedMesh(mesh);
    if (Ghost* ghost = aiController.get()) {
        if (demo) ghost->ResetRotation();
        else ghost->Prepare(speedFactor);
        ghost->onRouteEnd = [this] {
            if (ObjectRecorder* rec = recorder.get()) finishedRun = rec->GetReplayData();
        };
        ghost->setEnabled(!demo);
    }
    DoReplayRecorderSettings();
}

bool AIComponent::PrepareOpponentReplay() {
    // The recorder's own run comes first; the copy from the route's end is used only when that one
    // is empty.
    ReplayData run = recorder ? recorder->GetReplayData() : ReplayData();
    if (!run.exists()) run = finishedRun;
    ObjectReplayer* rep = replayer.get();
    if (!rep || !run.exists()) {
        Hide();  // nothing to play back: the opponent sits the replay out
        return false;
    }
    Show();
    // From here _FixedUpdate skips the ghost, so it does not drive against the playback.
    demo = true;
    rep->Prepare(run);
    return true;
}

void AIComponent::Destroy() {
    if (Ghost* ghost = aiController.get()) Object::Destroy(ghost->gameObject());
}

void AIComponent::Clear() {
    if (Ghost* ghost = aiController.get()) ghost->Clear();
}

void AIComponent::SetActive(bool active, int nodeIndex) {
    (void)nodeIndex;  // opponents always count their progress from the route's first node
    if (Ghost* ghost = aiController.get()) ghost->SetActive(active, 0);
}

void AIComponent::Reposition() {
    VehicleComponent::Reposition();
    if (!demo)
        if (Transform* self = Self.get()) {
            // Opponents start one player-car length ahead of their spawn point.
            const LevelManager* level = LevelManager::Instance;
            const VehicleController* player = level && level->Player ? level->Player->controller.get() : nullptr;
            // If the player's car reports 4.2, the opponent moves 4.2 along its own forward axis.
            // With no player it stays where the base call left it.
            if (player) self->setPosition(self->position() + self->forward() * player->ExtendZ());
        }
    if (!aiController)
        if (GameObject* car = go.get()) aiController = car->GetComponent<Ghost>();
    if (Ghost* ghost = aiController.get()) ghost->ResetRotation();
}

void AIComponent::_FixedUpdate() {
    VehicleComponent::_FixedUpdate();
    if (!demo)
        if (Ghost* ghost = aiController.get()) ghost->_FixedUpdate();
}

void AIComponent::Reset() {
    VehicleComponent::Reset();
    // Dropped so that a later replay cannot fall back on the previous race's run.
    finishedRun = ReplayData();
    if (Ghost* ghost = aiController.get()) ghost->Clear();
}
