/*
 * Closes the enclosing window, then launches the race with the shown car through the same
 * ownership check as the garage's go button. The car and paint go to the game manager before the
 * start is scheduled.
 */
#include "frontend/SelectControlButton.h"

#include "engine/core/GameObject.h"
#include "foundation/AudioController.h"
#include "foundation/MenuTree.h"
#include "foundation/Vehicle.h"
#include "frontend/GarageBase.h"
#include "frontend/GarageUIManager.h"
#include "frontend/SelectAndGoButton.h"
#include "frontend/SpinGarage.h"
#include "race/GameManager.h"
#include "services/Oyunlarimiz.h"

void SelectControlButton::OnClick() {
    // The enclosing window closes first; without one this button hides and the launch goes on.
    if (MenuTree* window = gameObject()->GetComponentInParent<MenuTree>()) window->Close(false, nullptr);
    else gameObject()->SetActive(false);
    // On success the garage, the game manager and the current vehicle are non-null, so they are
    // used unchecked below. On failure the button hides and no race is scheduled, though the
    // window has already been told to close.
    if (!SelectAndGoButton::SelectShownVehicle()) {
        gameObject()->SetActive(false);
        return;
    }
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    if (AudioController* audio = AudioController::Instance) audio->FxOpen(true);
    gm->SelectVehicle(garage->currentVehicle->vehicleId, garage->selectedPaintStyleId);
    if (SpinGarage* spin = SpinGarage::Instance) {
        spin->StopManual();
        spin->zoomCamera = true;
        spin->autoRotate = true;
    }
    if (GarageUIManager* ui = GarageUIManager::Instance) ui->OnLevelLoading();
    gm->StartGameShedule(kLaunchDelay);
    if (Oyunlarimiz* promo = Oyunlarimiz::Instance) promo->Cancel();
}
