/*
 * Launches the race from the garage. SelectShownVehicle checks that an owned car is on show and
 * marks the tutorial; OnClick then stores car and paint, sets the turntable moving and schedules
 * the start. The check is static, so another launch button can use it too.
 */
#include "frontend/SelectAndGoButton.h"

#include "foundation/AudioController.h"
#include "foundation/Vehicle.h"
#include "frontend/GarageBase.h"
#include "frontend/GarageUIManager.h"
#include "frontend/SpinGarage.h"
#include "race/GameManager.h"
#include "services/GameAds.h"
#include "services/Oyunlarimiz.h"

bool SelectAndGoButton::SelectShownVehicle() {
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    if (!garage || !gm || !garage->currentVehicle || !garage->isOwned()) return false;
    GarageUIManager::MarkTutorial(GarageUIManager::kGoTutKey);
    return true;
}

void SelectAndGoButton::OnClick() {
    // Past this check the garage, the game manager and the current vehicle are non-null, which the
    // unchecked uses below depend on.
    if (!SelectShownVehicle()) return;
    GarageBase* garage = GarageBase::Instance;
    GameManager* gm = GameManager::Instance;
    if (AudioController* audio = AudioController::Instance) audio->FxOpen(true);
    gm->SelectVehicle(garage->currentVehicle->vehicleId, garage->selectedPaintStyleId);
    if (GarageUIManager* ui = GarageUIManager::Instance) ui->OnLevelLoading();
    if (SpinGarage* spin = SpinGarage::Instance) {
        spin->StopManual();
        spin->zoomCamera = true;
        spin->autoRotate = true;
    }
    GameAds::RequestInterstitial(false);
    gm->StartGameShedule(kLaunchDelay);
    if (Oyunlarimiz* promo = Oyunlarimiz::Instance) promo->Cancel();
}
