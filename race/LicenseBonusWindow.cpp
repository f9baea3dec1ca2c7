/*
 * Turns the current licence's bonus vehicle id into a display car under bonusCarParent and lets
 * the player claim it. Open has to run first, because it sets bonusVehicle and clears claimed, the
 * two values ClaimButton checks before it unlocks the car and leaves through the level manager.
 * Close does nothing unless the window is open, while Hide switches off sound, cup, stage and
 * window whatever their state.
 */
#include "race/LicenseBonusWindow.h"

#include "engine/core/Application.h"
#include "engine/core/Prefab.h"
#include "engine/ui/TextLabel.h"
#include "foundation/AudioController.h"
#include "foundation/License.h"
#include "foundation/MenuTree.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleObj.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseBonusCar.h"

namespace {
void UnlockedSound(bool play) {
    if (AudioController* audio = AudioController::Instance) audio->BonusCarUnlocked(play);
}

void HideCup() {
    if (LevelManager* lm = LevelManager::Instance) lm->HideCup();
}
}  // namespace

const Prefab* LicenseBonusWindow::BonusTemplate() {
    const License* license = GameManager::Instance ? GameManager::Instance->currentLicense() : nullptr;
    // A null result makes Open return before it has changed anything, so a licence without a bonus
    // car leaves the previous display as it was.
    if (!license || license->bonusVehicle.empty()) return nullptr;
    return Prefab::Find(LicenseBonusCar::TemplateName(license->bonusVehicle));
}

MenuTree* LicenseBonusWindow::menuTree() {
    if (!m_menuTree) m_menuTree = GetComponent<MenuTree>();
    return m_menuTree.get();
}

bool LicenseBonusWindow::Open() {
    const Prefab* templ = BonusTemplate();
    if (!templ) return false;
    // Cars from earlier openings are removed first, or they would pile up under the parent each
    // time the window opens.
    if (bonusCarParent)
        for (LicenseBonusCar* old : bonusCarParent->gameObject()->GetComponentsInChildren<LicenseBonusCar>(true)) {
            if (Application::isPlaying()) Object::Destroy(old->gameObject());
            else Object::DestroyImmediate(old->gameObject());
        }
    // The copy keeps the template's own local position under the display parent.
    GameObject* car = Prefab::Instantiate(templ, bonusCarParent.get(), false);
    auto* display = car ? car->GetComponent<LicenseBonusCar>() : nullptr;
    if (carNameLabel) carNameLabel->setText(display ? display->GetVehicleName() : std::string());
    // This points into the display's VehicleObj and owns nothing. If the copy has no display
    // component or vehicle, the window still opens, but there is nothing to claim.
    bonusVehicle = display && display->vehicleObj ? &display->vehicleObj->vehicle() : nullptr;
    claimed = false;
    if (stage) stage->SetActive(true);
    if (MenuTree* tree = menuTree()) tree->Open(false);
    else gameObject()->SetActive(true);
    UnlockedSound(true);
    return true;
}

bool LicenseBonusWindow::isOpen() const {
    if (const MenuTree* tree = GetComponent<MenuTree>()) return tree->isOpen();
    return gameObject()->activeSelf();
}

void LicenseBonusWindow::Close() {
    // A window already on its way out does not count as open, so a second call ends here.
    if (!isOpen()) return;
    UnlockedSound(false);
    if (MenuTree* tree = menuTree()) tree->Close(true);
    else gameObject()->SetActive(false);
    if (stage) stage->SetActive(false);
    HideCup();
}

void LicenseBonusWindow::Hide() {
    UnlockedSound(false);
    HideCup();
    if (stage) stage->SetActive(false);
    gameObject()->SetActive(false);
}

void LicenseBonusWindow::ClaimButton() {
    if (claimed || !bonusVehicle) return;
    // Set before the calls below so that another press cannot unlock the car again; only the next
    // Open clears it.
    claimed = true;
    if (GameManager* gm = GameManager::Instance) gm->UnlockBonusVehicle(bonusVehicle);
    if (LevelManager* lm = LevelManager::Instance) lm->ExitButton();
}
