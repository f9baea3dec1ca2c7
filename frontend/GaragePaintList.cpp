/*
 * Rebuilds the paint tiles for the garage's car and applies the chosen style to the player's
 * record, the model and the tiles. GarageUIManager calls Refresh after the garage decides a car's
 * state, and a tile's click calls Paint. Refresh itself ends in Paint, so the initial choice and a
 * tap take the same path.
 */
#include "frontend/GaragePaintList.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/GridLayout.h"
#include "foundation/Custom.h"
#include "foundation/Vehicle.h"
#include "frontend/GarageBase.h"
#include "frontend/GaragePaintStyleButton.h"
#include "race/GameManager.h"

UserVehicle* GaragePaintList::userVehicle() const {
    GameManager* gm = GameManager::Instance;
    return gm && currentVehicle ? gm->GetUserVehicleById(currentVehicle->vehicleId) : nullptr;
}

void GaragePaintList::Refresh() {
    GridLayout* g = grid.get();
    // Old tiles go before the new car is read, so a car without styles leaves an empty list, not
    // the last car's tiles.
    if (g) Custom::ClearNodes(g->transform());
    garagePaintStyleButtons.clear();
    AlphaAnimation::Begin(gameObject(), kFadeIn, 1);
    GarageBase* garage = GarageBase::Instance;
    currentVehicle = garage ? garage->currentVehicle : nullptr;
    stickers = currentVehicle ? currentVehicle->stickers : std::vector<VehicleStyle>{};
    if (!g || stickers.empty()) return;
    for (const VehicleStyle& style : stickers) {
        // Made under the grid (not moved there after waking), so its widgets draw with the list's panel.
        GameObject* tile = Prefab::Instantiate(styleButtonPrefab, g->transform());
        if (!tile) continue;
        tile->transform()->setLocalPosition({});
        tile->transform()->setLocalRotation(Quaternion::identity());
        auto* button = tile->GetOrAddComponent<GaragePaintStyleButton>();
        button->Set(style, this);
        garagePaintStyleButtons.emplace_back(button);
    }
    // Laid out once, after the loop has made the tiles.
    g->Reposition();
    std::string chosen = stickers.front().id;
    if (const UserVehicle* record = userVehicle()) {
        const bool known = std::any_of(stickers.begin(), stickers.end(),
                                       [&](const VehicleStyle& s) { return s.id == record->currentStyleId; });
        // An id the car does not list would leave no tile marked, so the first style is used
        // instead: with styles A and B, a record of C gives A.
        if (known) chosen = record->currentStyleId;
    }
    Paint(chosen);
}

void GaragePaintList::Paint(const std::string& id) {
    GameManager* gm = GameManager::Instance;
    if (gm && currentVehicle) gm->SetVehiclePaintStyle(currentVehicle->vehicleId, id);
    if (GarageBase* garage = GarageBase::Instance) garage->SetVehiclePaintStyle(id);
    // Each tile compares the id with its own, so the previously chosen tile is enabled again in
    // the same pass.
    for (const Ref<GaragePaintStyleButton>& b : garagePaintStyleButtons)
        if (GaragePaintStyleButton* tile = b.get()) tile->DoSelected(id);
}
