/*
 * Runs the garage's car display from one index into currentVehicles. OnEnable builds the models,
 * filters the list by mode and starts at the player's car. NextVehicle and PrevVehicle hide the
 * shown model, move the index and call EnableCurrentVehicle, which paints the car and ends in
 * DecideButton. DecideButton hands GarageUIManager the state to show, and the upgrade button calls
 * it again after a purchase. The Vehicle objects are borrowed from the catalogue: the garage
 * destroys only the models it made, and it does so on every disable, so each opening builds them
 * afresh.
 */
#include "frontend/GarageBase.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Prefab.h"
#include "engine/core/Time.h"
#include "engine/render/MaterialLibrary.h"
#include "engine/render/MeshRenderer.h"
#include "foundation/AudioController.h"
#include "foundation/Season.h"
#include "foundation/Vehicle.h"
#include "foundation/VehicleDB.h"
#include "frontend/GarageUIManager.h"
#include "frontend/MenuManager.h"
#include "frontend/SpinGarage.h"
#include "race/GameManager.h"
#include "vehicles/car/SetVehicleStyle.h"

void GarageBase::Awake() { Instance = this; }

void GarageBase::OnDestroy() {
    // Finds nothing left to destroy when OnDisable has already run, since models_ is then empty.
    DestroyModels();
    // Another garage may have taken the pointer in its own Awake; clearing it without the test
    // would cut that one off.
    if (Instance == this) Instance = nullptr;
}

void GarageBase::OnEnable() {
    ShowFxUpgrade(false);
    currentVehicleInd = 0;
    GameManager* gm = GameManager::Instance;
    if (!gm) {
        Log::Warning("garage: no game manager; no vehicles to show");
        return;
    }
    // Must be set before CreateVehicles, which filters the list by it.
    gameModeSelected = gm->isArenaMode() || gm->isCareerMode() || gm->isTrainingMode();
    CreateVehicles();
    if (const Vehicle* current = gm->GetUserCurrentVehicleDetails()) {
        // Matched by address, so the details must be the catalogue's own object. A car that the
        // season leaves out is not found, and index 0 stays.
        auto it = std::find(currentVehicles.begin(), currentVehicles.end(), current);
        if (it != currentVehicles.end()) currentVehicleInd = static_cast<int>(it - currentVehicles.begin());
    }
    EnableCurrentVehicle();
}

void GarageBase::OnDisable() {
    gameModeSelected = false;
    ShowFxUpgrade(false);
    DestroyModels();
    currentVehicles.clear();
    allVehicles.clear();
    currentVehicle = nullptr;
    // Makes the next CreateVehicles build models again instead of looking for the destroyed ones.
    vehiclesCreated = false;
}

void GarageBase::DestroyModels() {
    // Every model made here, whatever the mode showed; the catalogue, while it exists, forgets them.
    for (const Ref<GameObject>& model : models_)
        if (GameObject* go = model.get()) Object::Destroy(go);
    models_.clear();
    GameManager* gm = GameManager::Instance;
    VehicleDB* db = gm ? gm->vehicleDB() : nullptr;
    if (!db) return;
    for (Vehicle* v : db->vehicleList) {
        v->garageModel.reset();
        v->vehicleStyleScript.reset();
    }
}

// Models are made from the catalogue whatever the mode and left hidden; only currentVehicles
// depends on the mode. A repeat call after a complete build just hides the existing models.
void GarageBase::CreateVehicles() {
    GameManager* gm = GameManager::Instance;
    VehicleDB* db = gm ? gm->vehicleDB() : nullptr;
    allVehicles = db ? db->vehicleList : std::vector<Vehicle*>{};
    if (vehiclesCreated) {
        for (Vehicle* v : allVehicles) {
            if (GameObject* model = v->garageModel.get()) model->SetActive(false);
            else Log::Info(v->brand + " garaj objesi yok");
        }
    } else {
        bool complete = true;
        for (Vehicle* v : allVehicles) {
            const Prefab* templ = v->garagePrefab.empty() ? nullptr : Prefab::Find(v->garagePrefab);
            if (!templ) {
                Log::Info(v->brand + " garaj prefabı yok");
                complete = false;
                break;
            }
            // Instantiating under the container keeps the template's local position and rotation.
            GameObject* model = Prefab::Instantiate(templ, vehiclesContainer.get());
            if (!v->garageObj.empty()) model->setName(v->garageObj);
            v->garageModel = model;
            models_.emplace_back(model);
            v->vehicleStyleScript = model->GetComponent<SetVehicleStyle>();
            model->SetActive(false);
        }
        vehiclesCreated = complete;
    }
    currentVehicles.clear();
    if (!gameModeSelected) {
        currentVehicles = allVehicles;
        return;
    }
    const Season* season = MenuManager::selectedSeason;
    const bool career = gm && gm->isCareerMode();
    for (Vehicle* v : allVehicles) {
        if (career) {
            // A career without a chosen season leaves the list empty, which EnableCurrentVehicle
            // handles. Arena, training and the plain garage list the full catalogue.
            if (!season) continue;
            if (std::find(season->vehicles.begin(), season->vehicles.end(), v->vehicleId) == season->vehicles.end()) continue;
        }
        currentVehicles.push_back(v);
    }
}

void GarageBase::EnableCurrentVehicle() {
    if (SpinGarage* spin = SpinGarage::Instance) spin->Reset();
    if (currentVehicles.empty()) {
        currentVehicle = nullptr;
        Log::Info("Hiç araba oluşturalamadı, veritabanı boş.");
        return;
    }
    // The index must lie inside currentVehicles. currentVehicle is set before DefaultVehicleStyle
    // and DecideButton because both read it.
    currentVehicle = currentVehicles[static_cast<size_t>(currentVehicleInd)];
    if (GameObject* model = currentVehicle->garageModel.get()) model->SetActive(true);
    else Log::Info(currentVehicle->brand + " garaj objesi yok");
    DefaultVehicleStyle();
    DecideButton();
}

void GarageBase::DisableCurrentVehicle() {
    if (currentVehicle)
        if (GameObject* model = currentVehicle->garageModel.get()) model->SetActive(false);
    ShowFxUpgrade(false);
}

void GarageBase::NextVehicle() {
    if (currentVehicles.empty()) return;
    // Hiding comes first: EnableCurrentVehicle replaces currentVehicle, and the old model would
    // then stay visible beside the new one.
    DisableCurrentVehicle();
    // Wraps at the end: with three cars, index 2 gives 3 % 3 = 0.
    currentVehicleInd = (currentVehicleInd + 1) % static_cast<int>(currentVehicles.size());
    EnableCurrentVehicle();
}

void GarageBase::PrevVehicle() {
    if (currentVehicles.empty()) return;
    DisableCurrentVehicle();
    const int n = static_cast<int>(currentVehicles.size());
    // Adding n keeps the remainder from going negative: with three cars, index 0 gives (0 - 1 + 3)
    // % 3 = 2, while -1 % 3 would be -1.
    currentVehicleInd = (currentVehicleInd - 1 + n) % n;
    EnableCurrentVehicle();
}

UserVehicle* GarageBase::userVehicle() const {
    GameManager* gm = GameManager::Instance;
    return gm && currentVehicle ? gm->GetUserVehicleById(currentVehicle->vehicleId) : nullptr;
}

bool GarageBase::isOwned() const {
    GameManager* gm = GameManager::Instance;
    return gm && currentVehicle && gm->HasVehicle(currentVehicle->vehicleId);
}

bool GarageBase::canUpgrade() const {
    if (!isOwned()) return false;
    // isOwned has already shown that the game manager and currentVehicle exist, so neither is
    // tested again; shouldUpgrade and isVehicleSelected lean on it in the same way.
    const int last = GameManager::Instance->GetUserVehicleLastUpgradeInd(currentVehicle->vehicleId);
    return last < static_cast<int>(currentVehicle->upgrades.size()) - 1;
}

bool GarageBase::shouldUpgrade() const {
    if (!isOwned() || !GameManager::Instance->isCareerMode()) return false;
    MenuManager* menu = MenuManager::Instance;
    const int needed = menu ? menu->neededVehicleLevel : 0;
    const UserVehicle* record = userVehicle();
    // A needed level of 0 means no demand. With 3 needed, a car at level 2 gives true and one at
    // level 3 gives false.
    return needed != 0 && record && record->currentLevel < needed;
}

bool GarageBase::isVehicleSelected() const {
    return isOwned() && GameManager::Instance->vehicleInventory.currentVehicleId == currentVehicle->vehicleId;
}

// The tests run in order of licence, ownership, mode and level, and the first that applies sets
// the state. Refresh has to come before them because it hides every state object; after it, one
// state method switches its own on.
void GarageBase::DecideButton() {
    GameManager* gm = GameManager::Instance;
    GarageUIManager* ui = GarageUIManager::Instance;
    if (!gm || !currentVehicle) return;
    if (ui) ui->Refresh();
    if (!gm->UserHasLicense(currentVehicle->vehicleClass)) {
        if (ui) ui->LicenseLocked();
        return;
    }
    if (!isOwned()) {
        if (ui) ui->VehicleLocked(true);
        return;
    }
    if (!gameModeSelected) {
        if (ui) ui->Owned();
        return;
    }
    // A car below the needed level with no step left gets the go state, since there is nothing
    // more to buy for it.
    if (shouldUpgrade() && canUpgrade()) {
        if (ui) ui->UpgradeMode(true);
    } else if (ui) {
        ui->SelectAndGo();
    }
}

void GarageBase::DefaultVehicleStyle() {
    if (!currentVehicle) return;
    // Without a style to show, nothing stays selected (not the previous car's style).
    if (!isOwned()) {
        SetVehiclePaintStyle(currentVehicle->stickers.empty() ? std::string() : currentVehicle->stickers.front().id);
        return;
    }
    const UserVehicle* record = userVehicle();
    SetVehiclePaintStyle(record ? record->currentStyleId : std::string());
}

void GarageBase::SetVehiclePaintStyle(const std::string& _paintStyleId) {
    // Recorded before the checks, so it holds the requested id even when the model cannot show
    // that style.
    selectedPaintStyleId = _paintStyleId;
    if (!currentVehicle || currentVehicle->stickers.empty()) return;
    const VehicleStyle* style = currentVehicle->FindStyle(_paintStyleId);
    if (!style) return;
    MaterialPtr mat = style->mat.empty() ? nullptr : MaterialLibrary::Find(style->mat);
    if (!mat) {
        Log::Error(currentVehicle->brand + " => rally materiali eksik.");
        return;
    }
    SetVehicleStyle* styler = currentVehicle->vehicleStyleScript.get();
    if (!styler) {
        Log::Error("setvehiclestyle scripti eksik");
        return;
    }
    styler->SetStyle(mat, false);
}

// Reads the value back from the shared material, which is where Glow keeps its progress between
// frames.
float GarageBase::glowVisibility() const {
    MeshRenderer* fx = upgradeFx.get();
    MaterialPtr m = fx ? fx->sharedMaterial() : nullptr;
    return m ? m->GetFloat(kVisibilityProperty, 0) : 0;
}

void GarageBase::SetGlowVisibility(float v) {
    if (MeshRenderer* fx = upgradeFx.get())
        if (MaterialPtr m = fx->sharedMaterial()) m->SetFloat(kVisibilityProperty, v);
}

void GarageBase::ShowFxUpgrade(bool show) {
    // One glow at a time: a new one or a hide ends the running one.
    if (glowRoutine_.isRunning()) StopCoroutine(glowRoutine_);
    glowRoutine_ = {};
    if (!show) {
        SetGlowVisibility(0);
        if (AudioController* audio = AudioController::Instance) audio->Upgrade(false);
        return;
    }
    if (AudioController* audio = AudioController::Instance) audio->Upgrade(true);
    // The new glow rises from whatever visibility a stopped one left behind, not from 0.
    if (isActiveAndEnabled()) glowRoutine_ = StartCoroutine(Glow(1));
}

Routine GarageBase::Glow(float target) {
    // Each ramp runs from the value it starts at, so it takes finishInSec exactly.
    m_ActualLerpTime = 0;
    float from = glowVisibility();
    while (glowVisibility() < target) {
        m_ActualLerpTime += Time::deltaTime();
        // Rising from 0.4 to 1 with finishInSec at 1, half a second gives 0.4 + 0.6 * 0.5 = 0.7.
        SetGlowVisibility(Math::Lerp(from, target, m_ActualLerpTime / finishInSec));
        co_await NextFrame{};
    }
    co_await WaitForSeconds{kGlowHold};
    target = 0;
    // The timer must restart for the fall: after a full rise the ratio has reached 1, and the
    // first step would drop the glow to 0 at once.
    m_ActualLerpTime = 0;
    from = glowVisibility();
    while (glowVisibility() > target) {
        m_ActualLerpTime += Time::deltaTime();
        SetGlowVisibility(Math::Lerp(from, target, m_ActualLerpTime / finishInSec));
        co_await NextFrame{};
    }
}
