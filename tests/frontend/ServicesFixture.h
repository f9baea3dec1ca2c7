#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Delegates.h"
#include "foundation/MenuTree.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "scenes/ServicesUIBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

/// The game-services screens as the menu builds them (profile, leaderboards, achievements and
/// the options' switch) over a game manager with the shipped content, its profile in a directory
/// of the test's own, and the simulated platform game services.
class ServicesFixture : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    MenuTree *profile = nullptr, *leaderboards = nullptr, *achievements = nullptr, *options = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        PlatformServices::ResetForTests();
        gm = CreateManagerWithShippedContent();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        // The opening scene gives the manager the UI atlas; the rows' pictures come from it.
        gm->allSettings.assets.atlases[0] = UIKit::Atlas();
        GameObject* windows = GameObject::Create("Windows");
        options = UIKit().Window("OptionsWindow", windows, "OPTIONS", 20);
        const std::vector<MenuTree*> built = ServicesUIBuilder::Build(UIKit(), windows, nullptr, options);
        ASSERT_EQ(built.size(), 3u);
        profile = built[0];
        leaderboards = built[1];
        achievements = built[2];
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
        PlatformServices::ResetForTests();
    }

    SimulatedGameServices& services() { return PlatformServices::simulatedGameServices(); }

    /// Signs the player in at the simulated services directly (no login chain).
    void SignInServices() {
        PlatformServices::gameServices().Authenticate([](bool) {});
        for (int i = 0; i < 200 && !services().IsAuthenticated(); ++i) Frames(1);
        ASSERT_TRUE(services().IsAuthenticated());
    }
    /// Shows a window again (its lists refresh when enabled) and lets a frame pass.
    void Show(MenuTree* window) {
        window->gameObject()->SetActive(false);
        window->gameObject()->SetActive(true);
        Frames(1);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

    /// The object of that name at or under `root` (inactive ones too; ones being destroyed
    /// skipped), or null.
    static GameObject* Find(GameObject* root, const std::string& name) {
        std::function<GameObject*(Transform*)> walk = [&](Transform* t) -> GameObject* {
            GameObject* go = t->gameObject();
            if (go->isDestroying()) return nullptr;
            if (go->name() == name) return go;
            for (Transform* c : t->children())
                if (GameObject* g = walk(c)) return g;
            return nullptr;
        };
        return walk(root->transform());
    }
    static GameObject* Find(MenuTree* window, const std::string& name) { return Find(window->gameObject(), name); }
    template <class T>
    static T* Part(GameObject* root, const std::string& name) {
        GameObject* go = Find(root, name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    static std::string Text(GameObject* root, const std::string& name) {
        TextLabel* l = Part<TextLabel>(root, name);
        return l ? l->text() : "<no label " + name + ">";
    }
    /// Clicks the button of that name as a touch would (nothing when it is disabled).
    static void Click(GameObject* root, const std::string& name) {
        Button* b = Part<Button>(root, name);
        ASSERT_NE(b, nullptr) << name;
        if (b->isEnabled()) b->OnClick();
    }
    /// The live children of an object, by name, in order.
    static std::vector<std::string> Children(GameObject* parent) {
        std::vector<std::string> out;
        for (Transform* c : parent->transform()->children())
            if (!c->gameObject()->isDestroying()) out.push_back(c->gameObject()->name());
        return out;
    }
};
