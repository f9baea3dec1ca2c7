// The selection windows under the real menu manager: the tiles open the windows the builder
// wired them to, the back buttons return, and an events window shown without a season steps back.
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/TextLabel.h"
#include "foundation/Track.h"
#include "tests/frontend/SelectionFixture.h"

namespace {
// Walks through the selection windows as a player would: it opens one through the menu manager,
// clicks a tile or back button found by name, waits, and checks which windows are active. The
// menu's history holds one entry for each open step, so its size and last entry tell whether a
// click went forward or back. The chosen season travels from the season tile to the events window
// in the static `selectedSeason`. SetUp adds a plain main menu to the windows the fixture has
// built.
class SelectionNavigationTest : public SelectionFixture {
protected:
    void SetUp() override {
        SelectionFixture::SetUp();
        main = GameObject::Create("Main")->AddComponent<MenuTree>();
        // Kept inactive, so the window a test opens starts without the main menu on screen.
        main->gameObject()->SetActive(false);
        main->window.self = main->gameObject();
        main->window.titleLocalizeKey = "MAIN MENU";
        menu->mainMenu = main;
    }
    /// Long enough for a press, a close and an open to land.
    void Settle() { Frames(50); }
    // Switches the five windows off by hand and empties the history, so each start has the given
    // window as its one entry whatever the previous row left behind.
    void OpenFromMain(MenuTree* window) {
        for (MenuTree* t : {w.modes, w.tracks, w.seasons, w.events, w.licenses}) t->gameObject()->SetActive(false);
        menu->menuHistory.clear();
        MenuWindow record = MenuManager::WindowOf(window);
        menu->OpenMenuWindow(record, false);
        Settle();
    }
    static bool Open(MenuTree* t) { return t->gameObject()->activeSelf(); }
    MenuTree* main = nullptr;
};
}  // namespace

TEST_F(SelectionNavigationTest, ModeTilesOpenTheirWindowsAndBackReturnsToTheModes) {
    PassLicense(VehicleClass::Rally2WD);
    // Names each target by a pointer to a member, which is resolved on this test's own windows
    // below. Training and Arena lead to the same tracks window.
    const struct {
        const char* tile;
        MenuTree* MenuSelectionWindows::*window;
    } rows[] = {{"ModeTile_Career", &MenuSelectionWindows::seasons},
                {"ModeTile_LicenseMode", &MenuSelectionWindows::licenses},
                {"ModeTile_Training", &MenuSelectionWindows::tracks},
                {"ModeTile_Arena", &MenuSelectionWindows::tracks}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.tile);
        MenuTree* target = w.*(r.window);
        OpenFromMain(w.modes);
        Click(Find(w.modes, r.tile));
        Settle();
        EXPECT_TRUE(Open(target));
        EXPECT_FALSE(Open(w.modes));
        // The modes window is the first entry and the target the second, which is what the back
        // button needs in order to return.
        ASSERT_EQ(menu->menuHistory.size(), 2u);
        EXPECT_EQ(menu->menuHistory.back().menuTree.get(), target);
        // Looked up below the target, since other windows can have a back button of the same name.
        Click(Find(target, "BackButton"));
        Settle();
        EXPECT_FALSE(Open(target));
        EXPECT_TRUE(Open(w.modes));
    }
}

TEST_F(SelectionNavigationTest, SeasonTileOpensTheEventsOfItsSeason) {
    // Brings the profile past season 0, with two licences and each of that season's events
    // completed, before the tile of season 1 is clicked.
    PassLicense(VehicleClass::Rally2WD);
    PassLicense(VehicleClass::GroupB);
    CompleteEvents(SeasonAt(0), static_cast<int>(SeasonAt(0)->careerEvents.size()));
    OpenFromMain(w.seasons);
    Click(Find(w.seasons, "SeasonTile_" + SeasonAt(1)->id));
    Settle();
    ASSERT_TRUE(Open(w.events));
    EXPECT_FALSE(Open(w.seasons));
    EXPECT_EQ(MenuManager::selectedSeason, SeasonAt(1));
    const CareerEvent& first = SeasonAt(1)->careerEvents[0];
    GameObject* tile = Find(w.events, "EventTile_0");
    ASSERT_NE(tile, nullptr);
    // The tile shows the track's name, which is found through the scene name in the event's level
    // values.
    EXPECT_EQ(Part(tile, "Title")->GetComponent<TextLabel>()->text(),
              gm->FindTrackByName(first.levelValues->sceneName)->trackName);
    // Tiles are numbered from 0, so the number equal to the event count must not exist: with 6
    // events the last tile would be EventTile_5.
    EXPECT_EQ(Find(w.events, "EventTile_" + std::to_string(SeasonAt(1)->careerEvents.size())), nullptr);
}

TEST_F(SelectionNavigationTest, EventsWindowWithoutASeasonStepsBack) {
    OpenFromMain(w.seasons);
    // Opens the events window directly, without the season tile that would have set the season.
    MenuManager::selectedSeason = nullptr;
    MenuWindow events = MenuManager::WindowOf(w.events);
    menu->OpenMenuWindow(events, false);
    Settle();
    EXPECT_FALSE(Open(w.events));
    EXPECT_TRUE(Open(w.seasons)) << "the window below is shown again";
    // The events window has taken its own entry off again. With the entry left in place, a later
    // back press would start from a window that is not shown.
    ASSERT_EQ(menu->menuHistory.size(), 1u);
    EXPECT_EQ(menu->menuHistory.back().menuTree.get(), w.seasons);
    // The search covers inactive objects too, so a null here means that no tile was built, not
    // just that it is hidden.
    EXPECT_EQ(Find(w.events, "EventTile_0"), nullptr);
}
