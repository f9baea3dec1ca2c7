#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/platform/PlatformServices.h"
#include "foundation/BackKey.h"
#include "foundation/MenuGoBackButton.h"
#include "foundation/MenuTree.h"
#include "frontend/MainMenuExitListener.h"
#include "frontend/MenuManager.h"
#include "frontend/PopUpMsg.h"
#include "frontend/TopMsgUI.h"
#include "services/GameAds.h"
#include "tests/engine/core/EngineFixture.h"

/// A small menu on plain objects, animated as the game animates it: the manager, a main window
/// with the exit question, the modes, tracks and garage windows with back buttons, a pop-up window
/// that returns to the main screen, an options panel switched by objects only, the pop-up, the top
/// message and an advertising manager whose banner has loaded on the simulated network.
class MenuFixture : public EngineFixture {
protected:
    static constexpr float kFrame = 0.02f;

    void SetUp() override {
        EngineFixture::SetUp();
        PlatformServices::ResetForTests();
        Input::Install();
        popUp = Make("PopUp")->AddComponent<PopUpMsg>();
        topMsg = Make("TopMsg")->AddComponent<TopMsgUI>();
        menu = Make("Menu")->AddComponent<MenuManager>();
        windows = Make("Windows");
        main = Window("Main", "MAIN MENU", false);
        exitListener = Make("ExitListener", main->gameObject())->AddComponent<MainMenuExitListener>();
        modes = Window("Modes", "MODES");
        tracks = Window("Tracks", "TRACKS");
        garage = Window("Garage", MenuManager::kGarageKey);
        popupWindow = Window("Popup", "POPUP");
        popupWindow->window.isPopup = popupWindow->window.popupClose = true;
        header = Make("Header");
        options = Make("OptionsPanel");
        options->SetActive(false);
        optionsRecord.titleLocalizeKey = "OPTIONS";
        optionsRecord.objsToActive = std::vector<Ref<GameObject>>{options};
        optionsRecord.objsToDeactive = std::vector<Ref<GameObject>>{header};
        menu->mainMenu = main;
        menu->garagePanel = garage;

        ads = Make(GameAds::mName)->AddComponent<GameAds>();
        ads->banners = {GameAds::FIRST_NETWORK};
        ads->RequestBanner();
        for (int i = 0; i < 100 && !ads->bannerVisible; ++i) Frames(1);
        ASSERT_TRUE(ads->bannerVisible) << "the simulated banner did not load";
    }
    void TearDown() override {
        Input::Reset();
        MenuManager::selectedSeason = nullptr;
        EngineFixture::TearDown();
        PlatformServices::ResetForTests();
    }

    static GameObject* Make(const std::string& name, GameObject* parent = nullptr) {
        return GameObject::Create(name, parent ? parent->transform() : nullptr);
    }
    // A window as the scene leaves it: inactive, its record naming itself only by its object.
    MenuTree* Window(const std::string& name, const std::string& title, bool backButton = true) {
        GameObject* go = Make(name, windows);
        go->SetActive(false);
        auto* tree = go->AddComponent<MenuTree>();
        tree->window.self = go;
        tree->window.titleLocalizeKey = title;
        if (backButton) Make(name + "Back", go)->AddComponent<MenuGoBackButton>();
        return tree;
    }
    static MenuWindow Record(MenuTree* tree) { return MenuManager::WindowOf(tree); }

    void Seconds(float s) { Frames(static_cast<int>(std::lround(s / kFrame))); }
    /// Long enough for every open and close to land.
    void Settle() { Seconds(0.8f); }
    /// One frame in which the back key goes down (after the input poll, as a device would).
    void PressEscape() {
        const int hook = Engine::Get().AddHook(EnginePhase::PollInput, [] { Input::SetKey(BackKey::kName, true); }, -10);
        Frames(1);
        Engine::Get().RemoveHook(hook);
        Input::SetKey(BackKey::kName, false);
    }

    /// The stack from the bottom: each entry's window name, "objects" for one without a tree.
    std::vector<std::string> Stack() const {
        std::vector<std::string> out;
        for (const MenuWindow& w : menu->menuHistory)
            out.push_back(w.menuTree ? w.menuTree->gameObject()->name() : "objects");
        return out;
    }
    /// The windows and switched objects that are active, in a fixed order.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (GameObject* go : {main->gameObject(), modes->gameObject(), tracks->gameObject(), garage->gameObject(),
                               popupWindow->gameObject(), header, options})
            if (go->activeSelf()) out.push_back(go->name());
        return out;
    }

    PopUpMsg* popUp = nullptr;
    TopMsgUI* topMsg = nullptr;
    MenuManager* menu = nullptr;
    GameAds* ads = nullptr;
    GameObject* windows = nullptr;
    MenuTree *main = nullptr, *modes = nullptr, *tracks = nullptr, *garage = nullptr, *popupWindow = nullptr;
    MainMenuExitListener* exitListener = nullptr;
    GameObject *header = nullptr, *options = nullptr;
    MenuWindow optionsRecord;
};
