// Every main screen of the menu drawn offscreen at 16:9 and 4:3, reached from the real opening
// through the real buttons: the frame must not be blank and the screen's named widgets must lie
// inside it. The frames go to menu_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "ShotHelpers.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/TouchInputBridge.h"
#include "engine/ui/UiDump.h"
#include "foundation/MenuTree.h"
#include "frontend/MenuManager.h"
#include "frontend/PopUpMsg.h"
#include "foundation/CupType.h"
#include "foundation/VehicleClass.h"
#include "race/GameManager.h"
#include "tests/scenes/SceneFixture.h"

namespace {
struct Screen {
    const char* name;
    std::vector<std::string> taps;     // from the main menu, one after another
    std::vector<std::string> widgets;  // must be visible and inside the frame
};

const Screen kScreens[] = {
    {"main", {}, {"PlayButton", "GarageButton", "LicensesButton", "OptionsButton", "MoneyLabel", "GoldLabel"}},
    {"options", {"OptionsButton"}, {"BackButton"}},
    {"modes", {"PlayButton"}, {"ModeTile_Training", "ModeTile_Career", "BackButton"}},
    {"tracks", {"PlayButton", "ModeTile_Training"}, {"TrackTile_ForestCircuit", "BackButton"}},
    {"seasons", {"PlayButton", "ModeTile_Career"}, {"SeasonTile_Clubman", "BackButton"}},
    {"events", {"PlayButton", "ModeTile_Career", "SeasonTile_Clubman"}, {"EventTile_0", "BackButton"}},
    {"licences", {"LicensesButton"}, {"LicenseTile_Rally2WD", "BackButton"}},
    {"garage", {"GarageButton"}, {"GarageNext", "GaragePrev", "BackButton"}},
    {"popup", {}, {"PopUpPositive", "PopUpNegative"}},
};

using Size = std::pair<int, int>;

class MenuShotTest : public SceneFixture, public ::testing::WithParamInterface<std::tuple<size_t, Size>> {
protected:
    const Screen& screen() const { return kScreens[std::get<0>(GetParam())]; }
    Size size() const { return std::get<1>(GetParam()); }
    void SetUp() override {
        SceneFixture::SetUp();
        const auto [w, h] = size();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        TouchInputBridge::Install();
        SceneManager::LoadScene(0);
        // A player with the first licence passed: the modes and that class's cars are open.
        for (int i = 0; i < 100 && !(GameManager::Instance && GameManager::Instance->Ready()); ++i) Frames(1);
        ASSERT_TRUE(GameManager::Instance && GameManager::Instance->Ready());
        bool passed = false;
        for (int course = 0; course < 10 && !passed; ++course)
            passed = GameManager::Instance->LicenseCoursePassed(VehicleClass::Rally2WD, course, 10.0f, CupType::Gold, true);
        // The opening loads the menu, whose first frame opens the main screen.
        for (int i = 0; i < 400 && !MainMenuOpen(); ++i) Frames(1);
        ASSERT_TRUE(MainMenuOpen()) << "the main menu did not open";
        Frames(40);
    }
    void TearDown() override {
        SceneFixture::TearDown();
        RenderSystem::Shutdown();
        Input::Reset();
    }
    static bool MainMenuOpen() {
        MenuManager* m = MenuManager::Instance;
        return m && m->mainMenu && m->mainMenu->gameObject()->activeInHierarchy();
    }
    std::string Shot(const std::string& what) const {
        const auto [w, h] = size();
        return ShotPath("menu_", what, w, h);
    }
    // Distinct colours (quantised) over a grid of the frame: a blank frame has one or two.
    static size_t Colours(const Image& img) {
        std::set<int> seen;
        for (int y = 0; y < img.height; y += 8)
            for (int x = 0; x < img.width; x += 8) {
                const uint8_t* p = img.at(x, y);
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return seen.size();
    }
};
}  // namespace

TEST_P(MenuShotTest, ScreenIsDrawnWithItsWidgetsOnScreen) {
    const auto [w, h] = size();
    const Screen& s = screen();
    if (std::string(s.name) == "popup") {
        ASSERT_NE(PopUpMsg::Instance, nullptr);
        PopUpMsg::Instance->Message("EXIT", "Are you sure you want to exit?", "", [] {}, [] {}, false, "OK", "CANCEL", false);
    }
    for (const std::string& tap : s.taps) {
        ASSERT_TRUE(TouchInputBridge::Tap(tap)) << "no widget " << tap;
        Frames(45);  // the next window has zoomed in
    }
    Frames(30);
    ASSERT_TRUE(RenderSystem::WriteScreenshot(Shot(s.name)));
    const Image img = RenderSystem::ReadPixels();
    EXPECT_GT(Colours(img), 12u) << "the frame is blank";
    const std::vector<UiDump::Entry> shown = UiDump::Collect();
    for (const std::string& name : s.widgets) {
        auto it = std::find_if(shown.begin(), shown.end(), [&](const UiDump::Entry& e) { return e.name == name; });
        ASSERT_NE(it, shown.end()) << name << " is not shown";
        EXPECT_GE(it->x, 0) << name;
        EXPECT_GE(it->y, 0) << name;
        EXPECT_LE(it->x + it->w, w) << name;
        EXPECT_LE(it->y + it->h, h) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, MenuShotTest,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kScreens)),
                                            ::testing::Values(Size{1280, 720}, Size{960, 720})),
                         [](const auto& info) {
                             const Size sz = std::get<1>(info.param);
                             return std::string(kScreens[std::get<0>(info.param)].name) + "_" + std::to_string(sz.first) +
                                    "x" + std::to_string(sz.second);
                         });
