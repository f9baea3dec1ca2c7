#pragma once
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Prefab.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/License.h"
#include "foundation/LicenseDB.h"
#include "foundation/MenuTree.h"
#include "foundation/Vehicle.h"
#include "frontend/GarageBase.h"
#include "frontend/GarageUIManager.h"
#include "frontend/MenuManager.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "scenes/GarageSceneBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/core/EngineFixture.h"

/// The shipped content with a fresh profile in a temporary directory, a started game manager,
/// a menu manager, a top message, the garage window and templates; Enter() opens the garage.
class GarageFixture : public EngineFixture {
protected:
    TestDataDirectory data;
    GameContent* content = nullptr;
    GameManager* gm = nullptr;
    MenuManager* menu = nullptr;
    TopMsgUI* top = nullptr;
    MenuTree* window = nullptr;
    GameObject* garageRoot = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
        top = GameObject::Create("TopMsg")->AddComponent<TopMsgUI>();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        GarageSceneBuilder::RegisterPrefabs(*content);
        UIKit kit;
        GameObject* root = GameObject::Create("UI Root");
        root->AddComponent<ScreenRoot>();
        root->AddComponent<TouchRouter>();
        window = GarageSceneBuilder::BuildWindow(kit, root);
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    /// Opens the window and makes the garage (which shows its first car at once).
    void Enter() {
        window->gameObject()->SetActive(true);
        garageRoot = Prefab::Instantiate(GarageSceneBuilder::kGaragePrefab);
        ASSERT_NE(garage(), nullptr);
        ASSERT_NE(ui(), nullptr);
    }
    void Leave() {
        Object::Destroy(garageRoot);
        garageRoot = nullptr;
        Frames(1);
    }
    GarageBase* garage() const { return GarageBase::Instance; }
    GarageUIManager* ui() const { return GarageUIManager::Instance; }

    /// Shows the catalogue car of that id (stepping forward).
    void ShowCar(const std::string& id) {
        for (size_t i = 0; i < garage()->currentVehicles.size() && garage()->currentVehicle->vehicleId != id; ++i)
            garage()->NextVehicle();
        ASSERT_EQ(garage()->currentVehicle->vehicleId, id);
    }
    /// Marks the catalogue licence of the class passed, as the licence screens do when its last course is.
    void PassLicence(VehicleClass cls) {
        License* l = gm->licenseDB()->FindLicense(cls);
        ASSERT_NE(l, nullptr);
        for (int i = 0; i < static_cast<int>(l->courses.size()); ++i)
            gm->LicenseCoursePassed(cls, i, 1.0f, CupType::Gold, true);
        ASSERT_TRUE(gm->UserHasLicense(cls));
    }
    /// Gives the player a catalogue car and makes it current, as a licence's bonus car is given.
    void Own(const std::string& id) {
        const Vehicle* car = gm->GetVehicleById(id);
        ASSERT_NE(car, nullptr);
        gm->UnlockPromoVehicle(car);
    }
    ModeCore* CoreOf(ModeClass c) {
        for (ModeCore* core : gm->modeDB()->modes)
            if (core->modeType == c) return core;
        return nullptr;
    }
    static bool On(const Ref<GameObject>& go) { return go && go->activeSelf(); }
    /// The action state the bottom bar shows.
    std::string State() const {
        GarageUIManager* u = ui();
        std::string s;
        auto add = [&s](const char* name, const Ref<GameObject>& go) {
            if (On(go)) s += (s.empty() ? "" : "+") + std::string(name);
        };
        add("locked", u->lockedButton);
        add("buy", u->unlockButton);
        add("upgrade", u->upgradeButton);
        add("go", u->goButton);
        add("owned", u->owned);
        return s.empty() ? "none" : s;
    }
};
