/*
 * A click tries to buy the garage's current car and ends in either CannotUnlock or Unlocked.
 * PromoUnlock reaches the same Unlocked step after a promotion reports success, so both ways of
 * getting a car finish alike. The garage and the game manager are fetched anew through their
 * Instance pointers on each call, and nothing about the car is kept here.
 */
#include "frontend/GarageUnlockButton.h"

#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/Custom.h"
#include "foundation/Vehicle.h"
#include "frontend/GarageBase.h"
#include "frontend/GarageUIManager.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"

void GarageUnlockButton::OnEnable() {
    MenuButton::OnEnable();
    GarageBase* garage = GarageBase::Instance;
    if (TextLabel* l = priceLabel.get())
        l->setText(Custom::ToCurrency(garage && garage->currentVehicle ? garage->currentVehicle->price : 0));
}

void GarageUnlockButton::OnClick() {
    GarageUIManager::MarkTutorial(GarageUIManager::kUnlockTutKey);
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    if (!garage || !gm || !garage->currentVehicle) return;
    // Ownership is tested first, so the short-circuit keeps UnlockVehicle from being called for a
    // car the player already has.
    if (garage->isOwned() || !gm->UnlockVehicle(garage->currentVehicle)) {
        CannotUnlock();
        return;
    }
    Unlocked();
}

void GarageUnlockButton::CannotUnlock() {
    if (TopMsgUI* top = TopMsgUI::Instance) top->Message(TopMsgType::Error, "WARNING", "Insufficient funds");
}

void GarageUnlockButton::PromoUnlock(bool success) {
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    if (!success || !garage || !gm || !garage->currentVehicle) return;
    gm->UnlockPromoVehicle(garage->currentVehicle);
    Unlocked();
}

void GarageUnlockButton::Unlocked() {
    GarageBase* garage = GarageBase::Instance;
    // No null checks here: both callers have already tested the garage, the manager and the car,
    // and a new caller must do the same.
    GameManager::Instance->SelectVehicle(garage->currentVehicle->vehicleId, garage->selectedPaintStyleId);
    if (AudioController* audio = AudioController::Instance) audio->Unlock(true);
    garage->DecideButton();
}
