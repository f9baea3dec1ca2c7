/*
 * Holds the slot behaviour common to racers: showing and placing the car, and choosing between
 * replay and recording. The demo flag steers that choice, and DoReplayRecorderSettings turns it
 * into enabled states, which _FixedUpdate checks before stepping either component.
 */
#include "vehicles/race/VehicleComponent.h"

#include "foundation/MissingComponentError.h"
#include "race/LevelManager.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

ModeClass VehicleComponent::GameMode() const {
    return LevelManager::Instance ? LevelManager::Instance->CurrentGameMode() : ModeClass::None;
}

// Exists also needs Self, so a slot whose transform reference is still empty is left untouched.
void VehicleComponent::Hide() {
    if (Exists()) go->SetActive(false);
}

void VehicleComponent::Show() {
    if (Exists()) go->SetActive(true);
}

void VehicleComponent::Reposition() {
    Transform* spawn = spawnpoint.get();
    if (!spawn) throw MissingComponentError("Spawnpoint yok, reposition yapılamadı");
    if (Transform* self = Self.get()) self->SetPositionAndRotation(spawn->position(), spawn->rotation());
}

void VehicleComponent::_FixedUpdate() {
    if (!Exists()) return;
    if (demo)
        if (ObjectReplayer* r = replayer.get(); r && r->enabled()) r->_FixedUpdate();
    // The replayer's step may have ended the demo: the recorder then runs in this same step.
    if (!demo)
        if (ObjectRecorder* r = recorder.get(); r && r->enabled()) r->_FixedUpdate();
}

void VehicleComponent::Reset() { demo = false; }

void VehicleComponent::PrepareReplay() {
    ObjectRecorder* rec = recorder.get();
    ObjectReplayer* rep = replayer.get();
    if (!rec || !rep) return;
    demo = true;
    // The run is taken while the recorder still holds it; ObjectRecorder::OnDisable drops the
    // recording, so switching the recorder off has to come later.
    rep->Prepare(rec->GetReplayData());
}

void VehicleComponent::StartReplay() {
    ObjectReplayer* rep = replayer.get();
    if (!rep) return;
    demo = true;
    rep->StartPlayback();
}

void VehicleComponent::DoReplayRecorderSettings() {
    ObjectRecorder* rec = recorder.get();
    ObjectReplayer* rep = replayer.get();
    switch (GameMode()) {
    case ModeClass::Arena:
        if (rec) rec->setEnabled(false);
        if (rep) rep->setEnabled(false);
        break;
    case ModeClass::LicenseMode:
        if (rec) rec->setEnabled(false);
        break;
    default:
        if (rec) rec->setEnabled(true);
        break;
    }
    // The demo flag has the last word over the mode. In Arena with demo set, the replayer is
    // switched off above and on again here; in LicenseMode without demo, both end up off.
    if (demo) {
        if (rec) rec->setEnabled(false);
        if (rep) rep->setEnabled(true);
    } else if (rep) {
        rep->setEnabled(false);
    }
}
