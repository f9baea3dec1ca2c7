/*
 * Drives the player's slot by passing calls on to the car's VehicleController while keeping the
 * demo flag, recorder and replayer inherited from VehicleComponent in step with it. Initialize
 * comes first, since it fills in the references the other methods look up; a call that finds no
 * controller skips that part of its work. Per frame, _Update steps the controller and publishes
 * its recovery state. Per physics step, _FixedUpdate runs replay or recording first, then the
 * controller, then the anti-roll bar.
 */
#include "vehicles/race/PlayerComponent.h"

#include "engine/render/MaterialLibrary.h"
#include "foundation/Custom.h"
#include "foundation/LicenseCourse.h"
#include "foundation/MissingComponentError.h"
#include "foundation/Vehicle.h"
#include "race/GameManager.h"
#include "vehicles/car/CarAntiRollBar.h"
#include "vehicles/car/SetVehicleStyle.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

// cached drops to false first and returns to true near the end, so a throw for a missing
// controller leaves the slot marked as not ready. A controller that is already set is kept.
void PlayerComponent::Initialize() {
    cached = false;
    GameObject* car = go.get();
    if (!controller && car) controller = car->GetComponent<VehicleController>();
    VehicleController* c = controller.get();
    if (!c) throw MissingComponentError("Araba spwn olmadı");
    if (car) hiearchy = car->GetComponent<SetVehicleStyle>();
    const bool arena = GameManager::Instance && GameManager::Instance->isArenaMode();
    // The catalogue record takes precedence; without one the controller is initialised with the
    // spec it already carries.
    const VehicleLevelSpec spec = vehicleData ? vehicleData->currentSpec.technicSpec : c->vehicleLevelSpec;
    c->Initialize(demo ? PlayMode::Replaying : PlayMode::Playing, arena, spec);
    Self = c->transform();
    if (car) {
        replayer = car->GetComponent<ObjectReplayer>();
        recorder = car->GetComponent<ObjectRecorder>();
        antiRollBar = car->GetComponentInChildren<CarAntiRollBar>(true);
    }
    cached = true;
    // Has to follow the component lookups, because it switches the recorder and replayer found
    // there.
    DoReplayRecorderSettings();
}

void PlayerComponent::ClearVehicleVelocity() {
    if (VehicleController* c = controller.get()) c->ClearVelocity();
}

void PlayerComponent::PrepareLicenseReplayData() {
    // Without a replayer neither demo nor the play mode changes, and the final call merely
    // reapplies the switches.
    if (ObjectReplayer* rep = replayer.get()) {
        if (VehicleController* c = controller.get()) c->playMode = PlayMode::Replaying;
        demo = true;
        // The course's demonstration run is shared with the replayer, not copied.
        if (GameManager::Instance)
            if (const LicenseCourse* course = GameManager::Instance->currentLicenseCourse())
                rep->replayData = course->replayData;
        rep->Prepare();
    }
    // If a replayer was found, demo is true by now, so this turns the recorder off and the
    // replayer on.
    DoReplayRecorderSettings();
}

void PlayerComponent::SetDoppler(bool demo_) {
    if (VehicleController* c = controller.get()) c->SetSoundDoppler(demo_);
}

void PlayerComponent::SetStyle(const std::string& currentStyleId) {
    if (styleSetted) return;
    // Set ahead of the checks, so a call that ends early also counts as the slot's one
    // application.
    styleSetted = true;
    if (!hiearchy)
        if (GameObject* car = go.get()) hiearchy = car->GetComponent<SetVehicleStyle>();
    SetVehicleStyle* styler = hiearchy.get();
    if (!styler || !GameManager::Instance) return;
    const VehicleStyle* style = vehicleData ? vehicleData->FindStyle(currentStyleId) : nullptr;
    if (!style) {
        Custom::LogError((vehicleData ? vehicleData->vehicleId : std::string()) + " hic stil eklenmemis");
        return;
    }
    if (style->mat.empty()) {
        Custom::LogError("style.mat null");
        return;
    }
    MaterialPtr paint = MaterialLibrary::Find(style->mat);
    if (!paint) {
        // A style was found, which implies that vehicleData is not null here.
        Custom::LogError(vehicleData->brand + " => rally materiali eksik.");
        return;
    }
    styler->SetStyle(paint, false);
}

void PlayerComponent::LockInputs(bool slowDownFast) {
    if (VehicleController* c = controller.get()) c->LockInputs(slowDownFast);
}

void PlayerComponent::UnlockInputs() {
    // The inputs come back with the next SetActive.
    if (VehicleController* c = controller.get()) c->CancelSlowDown();
}

bool PlayerComponent::ReplayDataRecorded() const {
    const ObjectRecorder* rec = recorder.get();
    return rec && rec->enabled() && !rec->times.empty();
}

void PlayerComponent::ChandeDrivingAssistState(bool state) {
    if (VehicleController* c = controller.get()) c->SetDrivingAssistState(state);
}

void PlayerComponent::_Update() {
    if (VehicleController* c = controller.get()) {
        c->_Update();
        // Read after the controller's step; ObjectRecorder copies it into the refreshed flag of
        // the player's samples.
        isRefreshing = c->Recovering;
    }
}

void PlayerComponent::Clear() {
    if (VehicleController* c = controller.get()) c->Clear();
}

void PlayerComponent::SetActive(bool active, int nodeIndex) {
    if (VehicleController* c = controller.get()) c->SetActive(active, nodeIndex);
}

// Differs from the base version in clearing the velocity on both sides of the move, so that
// horizontal speed does not carry the car off its spawn point.
void PlayerComponent::Reposition() {
    Transform* spawn = spawnpoint.get();
    if (!spawn) throw MissingComponentError("Spawnpoint yok, reposition yapılamadı");
    ClearVehicleVelocity();
    if (Transform* self = Self.get()) self->SetPositionAndRotation(spawn->position(), spawn->rotation());
    ClearVehicleVelocity();
}

void PlayerComponent::_FixedUpdate() {
    // Runs first because the replayer's step may end the demo; demo is read again below, so the
    // anti-roll bar then works in that same step.
    VehicleComponent::_FixedUpdate();
    if (VehicleController* c = controller.get()) c->_FixedUpdate();
    if (!demo)
        if (CarAntiRollBar* bar = antiRollBar.get()) bar->_FixedUpdate();
}

void PlayerComponent::Reset() {
    // The base clears demo, and playMode has to agree with that flag, just as Initialize derives
    // one from the other.
    VehicleComponent::Reset();
    if (VehicleController* c = controller.get()) {
        c->playMode = PlayMode::Playing;
        c->wpTracker.ProgressDistance = 0;
    }
}
