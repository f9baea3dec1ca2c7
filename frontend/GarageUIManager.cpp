/*
 * Shows the garage window for one car, with one bottom-bar state at a time.
 * GarageBase::DecideButton drives it: Refresh hides the old state and fills in the names, badge
 * and paint tiles, then a state method switches its own objects on through SetStates. Refresh
 * alone therefore leaves the bar without a button. The tutorial flags are read from the save store
 * when the window opens and decide whether the arrow joins a state.
 */
#include "frontend/GarageUIManager.h"

#include "engine/core/GameObject.h"
#include "engine/render/RenderSystem.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/TextLabel.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/Vehicle.h"
#include "frontend/AspectRatio.h"
#include "frontend/GarageBase.h"
#include "frontend/GaragePaintList.h"
#include "frontend/GarageVehicleSpecs.h"
#include "frontend/LicenseUIObj.h"
#include "race/GameManager.h"

namespace {
// The bottom bar shrinks on the narrower screens so its buttons stay clear of each other.
constexpr float kBottomScale43 = 0.85f, kBottomScale32 = 0.9f;
// The tutorial arrow floats this far above the button it points at (UI units).
constexpr float kArrowLift = 95.0f;

void Show(const Ref<GameObject>& go, bool on) {
    if (GameObject* g = go.get()) g->SetActive(on);
}
}  // namespace

void GarageUIManager::Awake() { Instance = this; }

void GarageUIManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GarageUIManager::OnEnable() {
    // Set before DecideButton runs below, because its Refresh reads the flag to delay the first
    // paint tiles.
    isFirst = true;
    SaveStore& store = SaveStore::Main();
    // An arrow is wanted while its key is missing. MarkTutorial writes only the store, not these
    // flags, so a used button loses its arrow at the next opening.
    upgradeVurgula = !store.Exists(kUpgradeTutKey);
    unlockVurgula = !store.Exists(kUnlockTutKey);
    goVurgula = !store.Exists(kGoTutKey);
    if (Transform* b = bottom.get()) {
        const Vector2 ratio = AspectRatio::GetAspectRatio(RenderSystem::width(), RenderSystem::height());
        float scale = 1;
        // A 4 by 3 ratio shrinks the bar to 0.85 and 3 by 2 to 0.9; other ratios keep 1.
        if (ratio.x == 4 && ratio.y == 3) scale = kBottomScale43;
        else if (ratio.x == 3 && ratio.y == 2) scale = kBottomScale32;
        b->setLocalScale({scale, scale, 1});
    }
    // The window may open after the garage chose its car: show that car's state now.
    if (GarageBase* garage = GarageBase::Instance; garage && garage->currentVehicle) garage->DecideButton();
}

void GarageUIManager::MarkTutorial(const char* key) {
    SaveStore& store = SaveStore::Main();
    // OnEnable tests only whether the key exists, so one write is enough.
    if (!store.Exists(key)) store.Save(key, true);
}

// Takes the whole set at once, so whatever the previous state showed is switched off. The licence
// notice and the specs are not part of it; callers set those separately.
void GarageUIManager::SetStates(bool lockedOn, bool goOn, bool unlockOn, bool upgradeOn, bool ownedOn, bool arrow,
                                GameObject* arrowAt) {
    Show(lockedButton, lockedOn);
    Show(goButton, goOn);
    Show(unlockButton, unlockOn);
    Show(upgradeButton, upgradeOn);
    Show(owned, ownedOn);
    Show(animatedArrow, arrow);
    if (GameObject* a = animatedArrow.get(); a && arrow && arrowAt) {
        // This is a local position, so the arrow lands over the button only if both share the same
        // parent space. A button at y 40 puts the arrow at 135.
        const Vector3 at = arrowAt->transform()->localPosition();
        a->transform()->setLocalPosition({at.x, at.y + kArrowLift, 0});
    }
}

void GarageUIManager::HideAll() {
    SetStates(false, false, false, false, false, false, nullptr);
    Show(licenseLocked, false);
    if (GarageVehicleSpecs* s = specs.get()) s->Show(false);
}

void GarageUIManager::LicenseLocked() {
    SetStates(true, false, false, false, false, false, nullptr);
    Show(licenseLocked, true);
    if (GarageVehicleSpecs* s = specs.get()) s->Show(false);
}

void GarageUIManager::VehicleLocked(bool vurgula) {
    SetStates(false, false, true, false, false, vurgula && unlockVurgula, unlockButton.get());
    Show(licenseLocked, false);
    if (GarageVehicleSpecs* s = specs.get()) s->Show(false);
}

void GarageUIManager::UpgradeMode(bool vurgula) {
    SetStates(false, false, false, true, false, vurgula && upgradeVurgula, upgradeButton.get());
    Show(licenseLocked, false);
    // The only state that opens the specs.
    if (GarageVehicleSpecs* s = specs.get()) s->Show(true);
}

void GarageUIManager::SelectAndGo() {
    // The specs are left alone here, since the Refresh before it has already hidden them.
    SetStates(false, true, false, false, false, goVurgula, goButton.get());
    Show(licenseLocked, false);
}

void GarageUIManager::Owned() {
    SetStates(false, false, false, false, true, false, nullptr);
    Show(licenseLocked, false);
    if (GarageVehicleSpecs* s = specs.get()) s->Show(false);
}

void GarageUIManager::Refresh() {
    HideAll();
    GarageBase* garage = GarageBase::Instance;
    const Vehicle* v = garage ? garage->currentVehicle : nullptr;
    if (!v) return;
    GameManager* gm = GameManager::Instance;
    const License* license = gm && gm->licenseDB() ? gm->licenseDB()->FindLicense(v->vehicleClass) : nullptr;
    if (LicenseUIObj* badge = licenseUIObj.get()) {
        // Without a licence for the car's class the badge is hidden, so the previous car's badge
        // does not linger.
        badge->gameObject()->SetActive(license != nullptr);
        if (license) badge->Set(*license);
    }
    if (TextLabel* l = carBrand.get()) l->setText(v->brand);
    if (TextLabel* l = carModel.get()) l->setText(v->model);
    if (GarageVehicleSpecs* s = specs.get()) s->Show(false);
    // Only the first refresh after opening waits. The delayed call reads the garage's car when it
    // fires, so a car switched during the wait still gets its own tiles.
    if (isFirst) {
        isFirst = false;
        Invoke("PaintRefresh", kFirstPaintDelay, &GarageUIManager::PaintRefresh);
    } else {
        PaintRefresh();
    }
}

void GarageUIManager::PaintRefresh() {
    if (GaragePaintList* list = paintList.get()) list->Refresh();
}

void GarageUIManager::OnLevelLoading() { gameObject()->SetActive(false); }

void GarageUIManager::LockedButtonClick() {
    // Relies on Refresh having given the badge the shown car's licence.
    if (LicenseUIObj* badge = licenseUIObj.get()) badge->ShowRequiredMsg();
}
