/*
 * Enabling the badge asks the currentVehicle callback for a car and passes it to Show, which finds
 * the licence by vehicle class.
 */
#include "frontend/LicenseLockedUI.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/LicenseDB.h"
#include "foundation/Vehicle.h"
#include "race/GameManager.h"

void LicenseLockedUI::OnEnable() {
    if (currentVehicle) Show(currentVehicle());
}

void LicenseLockedUI::Show(const Vehicle* vehicle) {
    GameManager* gm = GameManager::Instance;
    license = vehicle && gm && gm->licenseDB() ? gm->licenseDB()->FindLicense(vehicle->vehicleClass) : nullptr;
    // Hiding deactivates the whole object. Show does not activate it again, so the owner must do
    // that when another car is chosen.
    if (!license) {
        gameObject()->SetActive(false);
        return;
    }
    if (licenseBg) licenseBg->setColor(license->iconColor);
    if (licenseName) licenseName->setText(license->licenseName);
}
