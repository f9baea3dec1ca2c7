// The back stack on a small animated menu: forward, back, back at the main screen, the pop-up
// that returns to the main screen, windows switched by objects only, the banner by window, the
// refused nested main screen and the garage object.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Transform.h"
#include "engine/ui/Panel.h"
#include "foundation/Season.h"
#include "tests/frontend/MenuFixture.h"

namespace {

using Names = std::vector<std::string>;

// The tests call MenuManager directly and compare its history with the windows that are really on
// screen. The history changes at once, while a window being left stays active until its fade ends,
// so visible windows are compared after Settle. The long table is one continuous session in which
// a row starts from the state the row before left. The other tests cover records that name their
// window incompletely, a main screen that cannot open, the life of the garage object and the
// switching of plain objects.
class MenuManagerTest : public MenuFixture {};

TEST_F(MenuManagerTest, BackStackForwardBackAndThePopUpThatReturnsToTheMainScreen) {
    // The order of the rows matters. The garage, for example, goes on top of the modes opened two
    // rows earlier, and two steps back from the tracks lead over the garage to the modes.
    const struct Row {
        const char* step;
        std::function<void()> act;
        Names stack, shown;
        // In this table the banner is hidden exactly when Garage is on top, whether it was reached
        // forwards or by going back.
        bool banner;
    } rows[] = {
        {"the opening shows the main screen", [&] { menu->ShowMainScreen(); }, {"Main"}, {"Main", "Header"}, true},
        {"a button opens the modes", [&] { menu->OnMenuButtonClicked(Record(modes), nullptr); }, {"Main", "Modes"},
         {"Modes", "Header"}, true},
        {"the window on top is not pushed again", [&] { menu->OnMenuButtonClicked(Record(modes), nullptr); },
         {"Main", "Modes"}, {"Modes", "Header"}, true},
        {"the garage hides the banner", [&] { menu->LoadGarage(); }, {"Main", "Modes", "Garage"}, {"Garage", "Header"},
         false},
        {"a window past the garage shows it", [&] { menu->OnMenuButtonClicked(Record(tracks), nullptr); },
         {"Main", "Modes", "Garage", "Tracks"}, {"Tracks", "Header"}, true},
        {"back onto the garage keeps it hidden", [&] { menu->GoBack(true); }, {"Main", "Modes", "Garage"},
         {"Garage", "Header"}, false},
        {"back from the garage shows it", [&] { menu->GoBack(true); }, {"Main", "Modes"}, {"Modes", "Header"}, true},
        {"back to the main screen", [&] { menu->GoBack(true); }, {"Main"}, {"Main", "Header"}, true},
        {"back at the main screen reopens it", [&] { menu->GoBack(true); }, {"Main"}, {"Main", "Header"}, true},
        {"a record of objects only switches them", [&] { menu->OnMenuButtonClicked(optionsRecord, nullptr); },
         {"Main", "objects"}, {"OptionsPanel"}, true},
        {"back undoes the switches", [&] { menu->GoBack(true); }, {"Main"}, {"Main", "Header"}, true},
        {"the modes again", [&] { menu->OnMenuButtonClicked(Record(modes), nullptr); }, {"Main", "Modes"},
         {"Modes", "Header"}, true},
        {"a pop-up window on top", [&] { menu->OnMenuButtonClicked(Record(popupWindow), nullptr); },
         {"Main", "Modes", "Popup"}, {"Popup", "Header"}, true},
        {"back from it clears the stack", [&] { menu->GoBack(true); }, {"Main"}, {"Main", "Header"}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.step);
        row.act();
        // Compared before any frame runs: the stack must be right as soon as the call returns.
        EXPECT_EQ(Stack(), row.stack);
        Settle();
        EXPECT_EQ(Shown(), row.shown);
        EXPECT_EQ(ads->bannerVisible, row.banner);
        // Nothing shown is left faded or zoomed by a close that a reopen cancelled.
        for (MenuTree* tree : {main, modes, tracks, garage, popupWindow})
            if (tree->gameObject()->activeSelf()) {
                EXPECT_FLOAT_EQ(tree->panel()->alpha(), 1) << tree->gameObject()->name();
                EXPECT_FLOAT_EQ(tree->transform()->localScale().x, 1) << tree->gameObject()->name();
            }
    }
    // Holds the title key of the window last opened, not the name of its object.
    EXPECT_EQ(menu->sonEkran, "MAIN MENU");
}

TEST_F(MenuManagerTest, WindowsRecordTheirTreeAndTheirDirection) {
    menu->ShowMainScreen();
    // It has no tree, so the manager has to find the MenuTree on the object and put it into the
    // history entry, where later steps back can use it.
    MenuWindow bySelf;  // a button's record naming only the window's object
    bySelf.self = tracks->gameObject();
    bySelf.titleLocalizeKey = "TRACKS";
    menu->OnMenuButtonClicked(bySelf, nullptr);
    ASSERT_EQ(Stack(), (Names{"Main", "Tracks"}));
    EXPECT_EQ(menu->menuHistory.back().menuTree.get(), tracks) << "the tree found on the object is stored";
    // A step forward leaves the flag false on both the window that opens and the one that closes;
    // the step back below sets it on both.
    EXPECT_FALSE(tracks->lastKucult()) << "forward: grows from small";
    EXPECT_FALSE(main->lastKucult()) << "the window left forward grows as it fades";
    EXPECT_EQ(menu->sonEkran, "TRACKS");
    Settle();
    menu->GoBack(true);
    EXPECT_TRUE(tracks->lastKucult()) << "left backwards: shrinks";
    EXPECT_TRUE(main->lastKucult()) << "reopened from the stack: zooms in from large";
}

TEST_F(MenuManagerTest, AWindowWithoutATreeOrObjectsOpensTheMainScreen) {
    menu->ShowMainScreen();
    menu->OnMenuButtonClicked(Record(modes), nullptr);
    // Its object carries no MenuTree and it lists no objects to switch, so there is nothing to
    // open and the main window takes its place.
    MenuWindow nothing;
    nothing.self = Make("NotAWindow");
    menu->OnMenuButtonClicked(nothing, nullptr);
    // The stack is not cleared in this case, so Main is in it twice, at the bottom and on top.
    EXPECT_EQ(Stack(), (Names{"Main", "Modes", "Main"})) << "the main window goes on top of the stack";
    Settle();
    EXPECT_EQ(Shown(), (Names{"Main", "Header"}));
}

TEST_F(MenuManagerTest, ANestedMainScreenIsRefusedWithALogLine) {
    std::vector<std::string> lines;
    // The sink writes into a local vector, so the previous one must be put back before the test
    // ends.
    auto previous = Log::SetSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    // ShowMainScreen opens the main window, which without a tree asks for the main screen again;
    // unless that inner call is refused, the two would call each other without end.
    menu->mainMenu = nullptr;  // the main window cannot open: opening it asks for the main screen
    Season season;
    // Set beforehand to show that the selection is cleared even when the main screen cannot be
    // opened.
    MenuManager::selectedSeason = &season;
    menu->ShowMainScreen();
    Log::SetSink(previous);
    EXPECT_EQ(MenuManager::selectedSeason, nullptr);
    EXPECT_TRUE(menu->menuHistory.empty());
    int refused = 0;
    for (const auto& l : lines) refused += l.find("ShowMainScreen") != std::string::npos;
    // One line exactly: the first nested call was refused and no further one was made.
    EXPECT_EQ(refused, 1);
}

TEST_F(MenuManagerTest, TheGarageObjectIsMadeOnceAndDestroyedOnClose) {
    int built = 0;
    // The callback runs when the prefab is built, so the counter tells a new garage from one that
    // is used again.
    menu->garagePrefab = Prefab::Register("TestGarage", [&](GameObject&) { ++built; });
    menu->ShowMainScreen();
    menu->LoadGarage();
    GameObject* made = menu->garageSceneObj.get();
    ASSERT_NE(made, nullptr);
    // The garage stands at the top of the scene, so closing or fading a menu window does not
    // affect it.
    EXPECT_EQ(made->transform()->parent(), nullptr);
    // Switched off by hand so that the second LoadGarage has to switch it on again.
    made->SetActive(false);
    // Leaving the window keeps the object: after the next LoadGarage the count is still 1 and the
    // pointer is the same.
    menu->GoBack(true);
    menu->LoadGarage();
    EXPECT_EQ(built, 1);
    EXPECT_EQ(menu->garageSceneObj.get(), made);
    EXPECT_TRUE(made->activeSelf()) << "the kept garage is switched on again";
    menu->CloseGarage();
    // The destruction is given a frame to take effect, after which the reference reads as empty.
    Frames(1);
    EXPECT_FALSE(menu->garageSceneObj);
    menu->CloseGarage();  // nothing left to destroy
}

TEST_F(MenuManagerTest, ShowHideSkipsEmptyEntriesAndAnAbsentList) {
    GameObject* a = Make("A");
    GameObject* gone = Make("Gone");
    // One live object, one empty entry and one that is destroyed on the next line while the list
    // still refers to it.
    std::optional<std::vector<Ref<GameObject>>> list = std::vector<Ref<GameObject>>{a, nullptr, gone};
    Object::DestroyImmediate(gone);
    MenuManager::ShowHideMenuObjs(list, false);
    EXPECT_FALSE(a->activeSelf());
    // With no list at all the call does nothing, so A keeps the inactive state from the call
    // before.
    MenuManager::ShowHideMenuObjs(std::nullopt, true);
    EXPECT_FALSE(a->activeSelf());
    // The same list in the other direction: the empty and destroyed entries are passed over again
    // and A is switched on.
    MenuManager::ShowHideMenuObjs(list, true);
    EXPECT_TRUE(a->activeSelf());
}

}  // namespace
