/*
 * Sells the next upgrade step of the car the garage shows. ReadNextStep fills currentVehicle,
 * lastLevel and upgradeSpec, which the label, the purchase and the promotional grant then use, so
 * it runs before each of them. After a step is given, the garage picks its button again and plays
 * the glow.
 */
#include "frontend/GarageAcceptUpgradeButton.h"

#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/Vehicle.h"
#include "frontend/GarageBase.h"
#include "frontend/GarageUIManager.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"

bool GarageAcceptUpgradeButton::ReadNextStep() {
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    currentVehicle = garage ? garage->currentVehicle : nullptr;
    if (!currentVehicle || !gm) return false;
    lastLevel = gm->GetUserVehicleLastUpgradeInd(currentVehicle->vehicleId);
    // With three steps, a last index of 1 passes and step 2 is next; an index of 2 ends here. The
    // cast comes before the subtraction, so an empty list gives -1 instead of wrapping.
    if (lastLevel >= static_cast<int>(currentVehicle->upgrades.size()) - 1) return false;
    upgradeSpec = currentVehicle->upgrades[static_cast<size_t>(lastLevel + 1)];
    return true;
}

void GarageAcceptUpgradeButton::OnEnable() {
    if (!ReadNextStep()) {
        // DecideButton offers an upgrade only while canUpgrade holds, which applies the same index
        // limit, so it settles on another state here.
        if (GarageBase* garage = GarageBase::Instance; garage && currentVehicle) garage->DecideButton();
        return;
    }
    if (TextLabel* l = priceLabel.get()) l->setText(Custom::ToCurrency(upgradeSpec.price));
}

void GarageAcceptUpgradeButton::OnClick() {
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    if (!garage || !gm) return;
    if (!garage->canUpgrade()) {
        garage->DecideButton();
        return;
    }
    // Counts as used even when the purchase below is refused.
    GarageUIManager::MarkTutorial(GarageUIManager::kUpgradeTutKey);
    // The step and its price as they are now, not as they were when the button showed.
    if (!ReadNextStep()) {
        garage->DecideButton();
        return;
    }
    if (!gm->UpgradeVehicle(currentVehicle->vehicleId, lastLevel + 1, upgradeSpec.price, upgradeSpec.priceType)) {
        if (TopMsgUI* top = TopMsgUI::Instance) top->Message(TopMsgType::Error, "WARNING", "Insufficient funds");
        return;
    }
    garage->DecideButton();
    garage->ShowFxUpgrade(true);
}

void GarageAcceptUpgradeButton::PromoFinish(bool success) {
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    if (!success || !garage || !gm || !ReadNextStep()) return;
    gm->UpgradeVehiclePromo(currentVehicle->vehicleId, lastLevel + 1);
    garage->DecideButton();
    garage->ShowFxUpgrade(true);
}
