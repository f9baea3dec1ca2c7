#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "foundation/CareerDB.h"
#include "foundation/LicenseDB.h"
#include "foundation/MenuTree.h"
#include "foundation/Season.h"
#include "frontend/MenuManager.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "scenes/MenuSelectionBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

/// The selection windows built from the shipped content over a game manager whose profile
/// lives in a directory of the test's own, with the menu manager and the top message beside.
class SelectionFixture : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    MenuManager* menu = nullptr;
    TopMsgUI* top = nullptr;
    MenuSelectionWindows w;

    void SetUp() override {
        EngineFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        top = GameObject::Create("TopMsg")->AddComponent<TopMsgUI>();
        menu = GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        w = MenuSelectionBuilder::Build(UIKit(), GameObject::Create("Windows"));
        menu->seasonsPanel = w.seasons;
        menu->eventsPanel = w.events;
    }
    void TearDown() override {
        MenuManager::selectedSeason = nullptr;
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    /// Shows a window again (its lists refresh when enabled) and lets a frame pass.
    void Show(MenuTree* window) {
        window->gameObject()->SetActive(false);
        window->gameObject()->SetActive(true);
        Frames(1);
    }
    /// The object of that name under the window (inactive ones too), or null.
    static GameObject* Find(MenuTree* window, const std::string& name) {
        std::function<GameObject*(Transform*)> walk = [&](Transform* t) -> GameObject* {
            if (t->gameObject()->name() == name) return t->gameObject();
            for (Transform* c : t->children())
                if (GameObject* g = walk(c)) return g;
            return nullptr;
        };
        return walk(window->transform());
    }
    /// The named child of a tile (inactive ones too).
    static GameObject* Part(GameObject* tile, const std::string& name) {
        std::function<GameObject*(Transform*)> walk = [&](Transform* t) -> GameObject* {
            for (Transform* c : t->children()) {
                if (c->gameObject()->name() == name) return c->gameObject();
                if (GameObject* g = walk(c)) return g;
            }
            return nullptr;
        };
        return walk(tile->transform());
    }
    static void Click(GameObject* tile) {
        ASSERT_NE(tile, nullptr);
        tile->GetComponent<Button>()->OnClick();
    }
    static float BodyAlpha(GameObject* tile) { return Part(tile, "Body")->GetComponent<Widget>()->alpha(); }
    static bool Shown(GameObject* tile, const std::string& part) { return Part(tile, part)->activeSelf(); }

    /// Passes the first `count` courses of the class's licence through the profile (saved).
    void PassCourses(VehicleClass c, int count) {
        License* l = gm->licenseDB()->FindLicense(c);
        for (int i = 0; i < count; ++i) gm->LicenseCoursePassed(c, l->courses[i].index, 10, CupType::Gold, true);
    }
    void PassLicense(VehicleClass c) {
        PassCourses(c, static_cast<int>(gm->licenseDB()->FindLicense(c)->courses.size()));
    }
    Season* SeasonAt(int i) { return gm->Seasons()[i]; }
    void CompleteEvents(Season* s, int count) {
        for (int i = 0; i < count; ++i) gm->CompleteEvent(s->id, s->careerEvents[i].id);
    }
};
