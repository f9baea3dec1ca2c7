// The menu's game-services windows drawn offscreen at 16:9 and 4:3, reached from the real
// opening through the real buttons: the frame must not be blank, the window's named widgets
// must lie inside it, and its buttons must not lie over other buttons. The frames go to
// services_*.png in the build directory for a person to judge.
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
#include "race/GameManager.h"
#include "tests/scenes/SceneFixture.h"

namespace {
// One row of the table below. The name ends up in both the test name and the PNG name, so it must
// be unique and use only letters, digits and underscores.
struct Screen {
    const char* name;
    std::vector<std::string> taps;     // from the main menu, one after another
    std::vector<std::string> widgets;  // must be visible, inside the frame; buttons clear of others
};

const Screen kScreens[] = {
    {"main", {}, {"ProfileButton", "LeaderboardsButton", "AchievementsButton"}},
    {"profile", {"ProfileButton"}, {"SignInButton", "DisplayName", "AllLeaderboardsButton", "BackButton"}},
    {"leaderboards", {"LeaderboardsButton"}, {"LeaderboardDrift", "LeaderboardTimeTrial", "BackButton"}},
    {"leaderboard_tracks",
     {"LeaderboardsButton", "LeaderboardTimeTrial"},
     {"LeaderboardTypesButton", "LeaderboardRow_ForestCircuit", "LeaderboardRow_HarbourSprint", "BackButton"}},
    {"achievements", {"AchievementsButton"}, {"AchievementRow_0", "AchievementRow_7", "BackButton"}},
    {"options", {"OptionsButton"}, {"GameServicesSwitch", "GameServicesCaption", "BackButton"}},
};

using Size = std::pair<int, int>;

// The comparisons are strict, so buttons that merely touch do not overlap: with a at x 0, width
// 100, and b at x 100, the test 100 < 100 fails.
bool Overlap(const UiDump::Entry& a, const UiDump::Entry& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class ServicesShotTest : public SceneFixture, public ::testing::WithParamInterface<std::tuple<size_t, Size>> {
protected:
    const Screen& screen() const { return kScreens[std::get<0>(GetParam())]; }
    Size size() const { return std::get<1>(GetParam()); }
    void SetUp() override {
        SceneFixture::SetUp();
        const auto [w, h] = size();
        // A fatal failure here makes gtest skip the test body, but TearDown still runs.
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        TouchInputBridge::Install();
        SceneManager::LoadScene(0);
        // Stops at the first frame with the menu open; the limit of 400 turns a stuck opening into
        // a failure instead of an endless loop.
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
    // Counts distinct coarse colours on a grid of every eighth pixel, 160 by 90 samples at
    // 1280x720. Keeping the top four bits of each channel merges near shades, so slight noise on a
    // flat frame adds little.
    static size_t Colours(const Image& img) {
        std::set<int> seen;
        for (int y = 0; y < img.height; y += 8)
            for (int x = 0; x < img.width; x += 8) {
                const uint8_t* p = img.at(x, y);
                // Packs the three channels into one key: 255, 128, 0 becomes 0xF80.
                seen.insert((p[0] >> 4) << 8 | (p[1] >> 4) << 4 | (p[2] >> 4));
            }
        return seen.size();
    }
};
}  // namespace

TEST_P(ServicesShotTest, WindowIsDrawnWithItsWidgetsOnScreen) {
    const auto [w, h] = size();
    const Screen& s = screen();
    for (const std::string& tap : s.taps) {
        // Fatal, because each later tap needs the window that this one opens.
        ASSERT_TRUE(TouchInputBridge::Tap(tap)) << "no widget " << tap;
        Frames(45);  // the next window has zoomed in
    }
    Frames(30);
    // Written before the checks, so a screen that fails them still leaves its picture.
    ASSERT_TRUE(RenderSystem::WriteScreenshot(ShotPath("services_", s.name, w, h)));
    EXPECT_GT(Colours(RenderSystem::ReadPixels()), 12u) << "the frame is blank";
    const std::vector<UiDump::Entry> shown = UiDump::Collect();
    for (const std::string& name : s.widgets) {
        SCOPED_TRACE(name);
        auto it = std::find_if(shown.begin(), shown.end(), [&](const UiDump::Entry& e) { return e.name == name; });
        // Also guards the uses of the iterator below, which would otherwise read past the end of
        // the list.
        ASSERT_NE(it, shown.end()) << "not shown";
        EXPECT_GE(it->x, 0);
        EXPECT_GE(it->y, 0);
        EXPECT_LE(it->x + it->w, w);
        EXPECT_LE(it->y + it->h, h);
        if (it->kind != "button") continue;
        // Compares with every button shown, not just the listed ones. The button itself is left
        // out by address, so another button of the same name still counts.
        for (const UiDump::Entry& other : shown)
            if (other.kind == "button" && &other != &*it)
                EXPECT_FALSE(Overlap(*it, other)) << "lies over " << other.name;
    }
}

// Six rows by two sizes give twelve tests; a new row in the table joins without a change here.
INSTANTIATE_TEST_SUITE_P(Screens, ServicesShotTest,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kScreens)),
                                            ::testing::Values(Size{1280, 720}, Size{960, 720})),
                         [](const auto& info) {
                             // Gives names such as main_1280x720.
                             const Size sz = std::get<1>(info.param);
                             return std::string(kScreens[std::get<0>(info.param)].name) + "_" +
                                    std::to_string(sz.first) + "x" + std::to_string(sz.second);
                         });
