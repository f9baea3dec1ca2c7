/*
 * Show reads the garage's current car and fills four labels, either with the present specs or with
 * those of the next upgrade. Without a car or a game manager the labels keep what they had.
 */
#include "frontend/GarageVehicleSpecs.h"

#include "engine/ui/TextLabel.h"
#include "foundation/Vehicle.h"
#include "frontend/GarageBase.h"
#include "profile/UserVehicle.h"
#include "race/GameManager.h"

void GarageVehicleSpecs::Show(bool isUpgradeMode) {
    GarageBase* garage = GarageBase::Instance;
    const Vehicle* v = garage ? garage->currentVehicle : nullptr;
    GameManager* gm = GameManager::Instance;
    if (!v || !gm) return;
    const UserVehicle* record = garage->userVehicle();
    // The player's own record decides the level; a car without one shows the level stored in the
    // vehicle itself.
    const int level = record ? record->currentLevel : v->level;
    const VehicleSpec* spec = &v->currentSpec;
    Color c = defaultColor;
    int shownLevel = level;
    if (isUpgradeMode && garage->canUpgrade()) {
        // The step after the last one bought: a last index of 1 selects upgrades[2], and a car
        // without a record starts at 0. The index is not checked here, so it relies on
        // canUpgrade() having said yes.
        const int next = record ? gm->GetUserVehicleLastUpgradeInd(v->vehicleId) + 1 : 0;
        spec = &v->upgrades[static_cast<size_t>(next)];
        c = upgradeColor;
        shownLevel = level + 1;
    }
    // The colour is set in both modes, so leaving upgrade mode restores the default.
    for (const Ref<TextLabel>& l : {engine, torque, tire, carLevel})
        if (TextLabel* label = l.get()) label->setColor(c);
    if (TextLabel* l = carLevel.get()) l->setText(std::to_string(shownLevel));
    if (TextLabel* l = engine.get()) l->setText(spec->garageEngine);
    if (TextLabel* l = torque.get()) l->setText(spec->garageTorque);
    if (TextLabel* l = tire.get()) l->setText(spec->garageTire);
}
