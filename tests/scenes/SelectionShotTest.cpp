// The selection windows drawn offscreen at 16:9 and 4:3 with the shipped content: each frame
// must show something, and every tile, back button and title must lie inside the screen. The
// frames go to selection_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "ShotHelpers.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/Widget.h"
#include "foundation/CareerDB.h"
#include "foundation/MenuTree.h"
#include "foundation/ModeDB.h"
#include "frontend/MenuManager.h"
#include "race/GameManager.h"
#include "scenes/MenuSelectionBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {
// Shows the selection windows one after another and checks that each draws something and keeps its
// named widgets on screen. SetUp starts the renderer, readies a game manager with the shipped
// content and builds the windows under one UI root. The test then prepares the state a window
// needs, activates it, runs a few frames, and judges both the pixels and the widget corners before
// hiding it again.
class SelectionShotTest : public EngineFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        const auto [w, h] = GetParam();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        gm = CreateManagerWithShippedContent();
        // Puts the shipped atlas into the first slot before the manager's first frame and before
        // any window is built.
        gm->allSettings.assets.atlases[0] =
            SpriteAtlas::Load(RALLY_MEDIA_DIR "/ui/atlas.png", RALLY_MEDIA_DIR "/ui/atlas.json");
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        GameObject::Create("MenuManager")->AddComponent<MenuManager>();
        GameObject* root = GameObject::Create("UI Root");
        root->AddComponent<ScreenRoot>();
        root->AddComponent<TouchRouter>();
        windows = MenuSelectionBuilder::Build(UIKit(), root);
    }
    // The selected season is a static pointing at a season obtained from this test's manager, so
    // it is cleared before the engine goes. The renderer shuts down last, after the objects that
    // drew through it.
    void TearDown() override {
        MenuManager::selectedSeason = nullptr;
        GameContent::ResetState();
        EngineFixture::TearDown();
        RenderSystem::Shutdown();
    }
    std::string Shot(const std::string& what) const {
        const auto [w, h] = GetParam();
        return ShotPath("selection_", what, w, h);
    }
    /// Every active widget named like a tile, a back button or a title lies inside the screen.
    static void ExpectNamedWidgetsOnScreen(MenuTree* window) {
        // Corner 0 serves as the lower left and corner 2 as the upper right, so these two give the
        // limits for all four sides.
        const auto screen = ScreenRoot::ScreenWorldCorners();
        int checked = 0;
        std::function<void(Transform*)> walk = [&](Transform* t) {
            GameObject* go = t->gameObject();
            // An inactive object ends the walk for its whole subtree, since none of its children
            // can be showing.
            if (!go->activeSelf()) return;
            const std::string& n = go->name();
            const bool named = n.find("Tile_") != std::string::npos || n == "BackButton" || n == "Title";
            Widget* widget = named ? go->GetComponent<Widget>() : nullptr;
            // Some named objects carry no widget of their own; for those the first child's widget
            // stands for the whole. If that has none either, the object is not counted.
            if (named && !widget)
                if (GameObject* body = t->childCount() ? t->GetChild(0)->gameObject() : nullptr) widget = body->GetComponent<Widget>();
            if (widget) {
                ++checked;
                // Half a unit of slack on each side keeps rounding at the screen's edge from
                // failing the test.
                for (const Vector3& c : widget->worldCorners()) {
                    EXPECT_GE(c.x, screen[0].x - 0.5f) << n;
                    EXPECT_LE(c.x, screen[2].x + 0.5f) << n;
                    EXPECT_GE(c.y, screen[0].y - 0.5f) << n;
                    EXPECT_LE(c.y, screen[2].y + 0.5f) << n;
                }
            }
            for (Transform* c : t->children()) walk(c);
        };
        walk(window->transform());
        // Guards against an empty pass: if names changed and nothing matched, the loop would have
        // had nothing to fail on.
        EXPECT_GE(checked, 3) << window->gameObject()->name();
    }
    /// Distinct colours over a coarse grid of the frame: a blank frame has one or two.
    static size_t Colours(const Image& img) {
        // Every seventh pixel both ways is enough for this: at 1280x720 that makes 183 by 103, or
        // 18,849 samples.
        std::set<unsigned> seen;
        for (int y = 0; y < img.height; y += 7)
            for (int x = 0; x < img.width; x += 7) {
                const uint8_t* p = img.at(x, y);
                // Keeps the top five bits of each channel and packs them into one number, so faint
                // differences in shade mostly count as one colour. For 200, 100, 50 the parts are
                // 25, 12 and 6, giving 25990.
                seen.insert((p[0] >> 3) << 10 | (p[1] >> 3) << 5 | (p[2] >> 3));
            }
        return seen.size();
    }
    TestDataDirectory data;
    GameManager* gm = nullptr;
    MenuSelectionWindows windows;
};
}  // namespace

TEST_P(SelectionShotTest, EveryWindowShowsItsTilesInsideTheScreen) {
    const ModeCore* training = nullptr;
    for (ModeCore* m : gm->modeDB()->modes)
        if (m->modeType == ModeClass::Training) training = m;
    // `before` runs just ahead of its window's activation: the track window gets a training mode
    // first, and the event window gets a selected season whose first event is already completed.
    const struct {
        const char* name;
        MenuTree* window;
        std::function<void()> before;
    } screens[] = {
        {"modes", windows.modes, [] {}},
        {"tracks", windows.tracks, [&] { gm->CreateMode(training); }},
        {"seasons", windows.seasons, [] {}},
        {"events", windows.events, [&] {
             gm->CompleteEvent(gm->Seasons()[0]->id, gm->Seasons()[0]->careerEvents[0].id);
             MenuManager::selectedSeason = gm->Seasons()[0];
         }},
        {"licenses", windows.licenses, [] {}},
    };
    for (const auto& s : screens) {
        SCOPED_TRACE(s.name);
        s.before();
        s.window->gameObject()->SetActive(true);
        Frames(3);
        ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot(s.name)));
        EXPECT_GT(Colours(RenderSystem::ReadPixels()), 40u) << "the frame is blank";
        ExpectNamedWidgetsOnScreen(s.window);
        // Hidden again so that the next screenshot and colour count see only the next window.
        s.window->gameObject()->SetActive(false);
    }
}

// The narrower 4:3 screen leaves less room at the sides, so both shapes run the same on-screen
// check.
INSTANTIATE_TEST_SUITE_P(Aspects, SelectionShotTest,
                         ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
