// The account screen's two pages drawn offscreen at 16:9 and 4:3, opened from the real main menu
// through its ACCOUNT button: each page's buttons and every summary value lie inside the frame.
// The frames go to account_*.png in the build directory for a person to judge.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "ShotHelpers.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/TouchInputBridge.h"
#include "engine/ui/UiDump.h"
#include "foundation/CupType.h"
#include "foundation/Custom.h"
#include "foundation/MenuTree.h"
#include "foundation/VehicleClass.h"
#include "frontend/MenuManager.h"
#include "frontend/SYNCWindow.h"
#include "race/GameManager.h"
#include "tests/scenes/SceneFixture.h"

namespace {
// What one page must show. The name also goes into the screenshot's file name and the test's name,
// so it has to be unique and made of letters, digits or underscores.
struct Page {
    const char* name;
    // Whether the test goes on from the page the ACCOUNT button opens to the recover page.
    bool recover;
    std::vector<std::string> buttons;
    size_t values;  // summary value labels shown
};
const Page kPages[] = {
    {"progress", false, {"SyncUploadButton", "SyncRecoverButton", "SyncCloseButton"}, 10},
    {"recover", true, {"SyncDownloadButton", "SyncBackButton", "SyncCloseButton"}, 5},
};
using Size = std::pair<int, int>;

// The parameter holds an index into kPages rather than a Page, which keeps the test's name simple
// to build, and the frame size in pixels.
class AccountShotTest : public SceneFixture, public ::testing::WithParamInterface<std::tuple<size_t, Size>> {
protected:
    const Page& page() const { return kPages[std::get<0>(GetParam())]; }
    Size size() const { return std::get<1>(GetParam()); }
    // The renderer starts at the tested size before the scene loads, so the menu is laid out for
    // that size. Both waits are bounded, 100 frames for the game manager and 400 for the menu, so
    // a start that hangs fails instead of running forever.
    void SetUp() override {
        SceneFixture::SetUp();
        const auto [w, h] = size();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        TouchInputBridge::Install();
        SceneManager::LoadScene(0);
        for (int i = 0; i < 100 && !(GameManager::Instance && GameManager::Instance->Ready()); ++i) Frames(1);
        ASSERT_TRUE(GameManager::Instance && GameManager::Instance->Ready());
        for (int i = 0; i < 400 && !MainMenuOpen(); ++i) Frames(1);
        ASSERT_TRUE(MainMenuOpen()) << "the main menu did not open";
        Frames(40);
    }
    // The scene goes first, while the renderer its objects draw with still exists.
    void TearDown() override {
        SceneFixture::TearDown();
        RenderSystem::Shutdown();
        Input::Reset();
    }
    // Polled from the first frames on, when the manager or its menu may not exist yet; that counts
    // as not open.
    static bool MainMenuOpen() {
        MenuManager* m = MenuManager::Instance;
        return m && m->mainMenu && m->mainMenu->gameObject()->activeInHierarchy();
    }
};

// Touching the edge is inside: at width 1280 an entry with x 1200 and w 80 passes, and one with w
// 81 does not.
bool Inside(const UiDump::Entry& e, int w, int h) { return e.x >= 0 && e.y >= 0 && e.x + e.w <= w && e.y + e.h <= h; }
}  // namespace

TEST_P(AccountShotTest, PageIsDrawnWithItsButtonsAndValuesOnScreen) {
    const auto [w, h] = size();
    GameManager* gm = GameManager::Instance;
    // A player with a long balance and a server copy with licences, so the widest texts show.
    gm->finance.money = 123456789;
    gm->profile->client_id = 1001;
    gm->profile->last_sync = Custom::UtcTimestampNow() - 7200;
    gm->remoteDataSummary.money = 987654321;
    gm->remoteDataSummary.vehicleCount = 4;
    gm->remoteDataSummary.eventCount = 2;
    gm->remoteDataSummary.licenses = "B, A, S, SS";
    gm->remoteDataSummary.last_sync = gm->profile->last_sync;
    bool passed = false;
    // Tries the courses in turn and stops at the first one accepted, so the test does not depend
    // on which course number that is.
    for (int course = 0; course < 10 && !passed; ++course)
        passed = gm->LicenseCoursePassed(VehicleClass::Rally2WD, course, 10.0f, CupType::Gold, true);
    ASSERT_TRUE(passed);

    ASSERT_TRUE(TouchInputBridge::Tap("AccountButton"));
    Frames(45);
    if (page().recover) {
        auto windows = GameObject::FindObjectsOfType<SYNCWindow>();
        ASSERT_EQ(windows.size(), 1u);
        // Opened by a direct call, so this page does not depend on the recover button's own
        // handling.
        windows[0]->ShowRecoverWindow();
    }
    Frames(30);
    // Written before the checks, so the picture is there to look at when one of them fails.
    ASSERT_TRUE(RenderSystem::WriteScreenshot(ShotPath("account_", page().name, w, h)));
    const std::vector<UiDump::Entry> shown = UiDump::Collect();
    for (const std::string& name : page().buttons) {
        auto it = std::find_if(shown.begin(), shown.end(), [&](const UiDump::Entry& e) { return e.name == name; });
        // Must stop the test, because the next line dereferences the iterator.
        ASSERT_NE(it, shown.end()) << name << " is not shown";
        EXPECT_TRUE(Inside(*it, w, h)) << name;
    }
    size_t values = 0;
    for (const UiDump::Entry& e : shown) {
        // Picks names ending in "Value". The length test comes first because size() - 5 is
        // unsigned and would wrap round for a shorter name.
        if (e.name.size() < 5 || e.name.compare(e.name.size() - 5, 5, "Value") != 0) continue;
        ++values;
        EXPECT_TRUE(Inside(e, w, h)) << e.name;
        EXPECT_FALSE(e.text.empty()) << e.name << " shows nothing";
    }
    // The loop only judges labels that are shown; the exact count catches one that is missing.
    EXPECT_EQ(values, page().values);
}

// Two pages by two sizes give four tests, with names such as progress_1280x720.
INSTANTIATE_TEST_SUITE_P(Pages, AccountShotTest,
                         ::testing::Combine(::testing::Range<size_t>(0, std::size(kPages)),
                                            ::testing::Values(Size{1280, 720}, Size{960, 720})),
                         [](const auto& info) {
                             const Size sz = std::get<1>(info.param);
                             return std::string(kPages[std::get<0>(info.param)].name) + "_" + std::to_string(sz.first) +
                                    "x" + std::to_string(sz.second);
                         });
