// The menu with the real game manager on the shipped content: the return to the career lists
// after a career race, by the progress of the seasons, and the options screen's controller.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "foundation/Season.h"
#include "foundation/UIScrollToObject.h"
#include "frontend/OptionsController.h"
#include "race/Career.h"
#include "race/GameManager.h"
#include "tests/frontend/MenuFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {

using Names = std::vector<std::string>;

// The career test sets the completed events of the seasons, names the season just raced and calls
// OpenEventsWindow, then reads the result from the back stack, the scroll targets of the two lists
// and the manager's mode. The raced season travels through GameManager::selectedMenuSeason, which
// the call uses up, while MenuManager::selectedSeason keeps the season whose events are listed.
// The options test shares the setup but works with the manager's options and the save store.
class MenuCareerTest : public MenuFixture {
protected:
    void SetUp() override {
        MenuFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        seasons = Window("Seasons", "SEASONS");
        events = Window("Events", "EVENTS");
        seasonsScroll = Make("SeasonList", seasons->gameObject())->AddComponent<UIScrollToObject>();
        eventsScroll = Make("EventList", events->gameObject())->AddComponent<UIScrollToObject>();
        menu->seasonsPanel = seasons;
        menu->eventsPanel = events;
        // The rows below race in the first or second season, so two seasons must exist before the
        // table is used.
        ASSERT_GE(gm->Seasons().size(), 2u);
        for (Season* s : gm->Seasons()) ASSERT_GE(s->careerEvents.size(), 2u);
    }
    void TearDown() override {
        GameManager::selectedMenuSeason = nullptr;
        GameContent::ResetState();
        MenuFixture::TearDown();
    }
    // Marks the first `n` events of a season completed (all of them for -1).
    static void Complete(Season* s, int n) {
        // Writes the flag of every event, including false for those past n, so progress set by an
        // earlier row does not remain.
        for (size_t i = 0; i < s->careerEvents.size(); ++i)
            s->careerEvents[i].completed = n < 0 || static_cast<int>(i) < n;
        // The events were changed directly, so the season has to work out again whether it is
        // finished.
        s->CheckSeasonCompleted();
    }

    TestDataDirectory data;
    GameManager* gm = nullptr;
    MenuTree *seasons = nullptr, *events = nullptr;
    UIScrollToObject *seasonsScroll = nullptr, *eventsScroll = nullptr;
};

TEST_F(MenuCareerTest, AfterACareerRaceTheListsReopenByTheSeasonsProgress) {
    const std::vector<Season*>& all = gm->Seasons();
    // In the first row two events are done, so the events list opens at index 2, the next one. In
    // the second, season 0 is finished and the seasons list stops at 1. In the third, season 1 is
    // finished while season 0 is not, so the search goes back to 0.
    const struct Row {
        const char* what;
        std::vector<int> done;  // completed events per season (-1: all); later seasons as the last
        int raced;              // the season of the race
        Names stack;
        int seasonsIndex, eventsIndex;
        bool season;  // the raced season is selected for the events list
    } rows[] = {
        {"a season under way lists its events", {2, 0}, 0, {"Main", "Seasons", "Events"}, -1, 2, true},
        {"a finished season lists the seasons at the next", {-1, 1, 0}, 0, {"Main", "Seasons"}, 1, -1, false},
        {"the next may come before it", {1, -1, 0}, 1, {"Main", "Seasons"}, 0, -1, false},
        {"with every season finished the main screen opens", {-1, -1}, 1, {"Main"}, -1, -1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Seasons beyond the row's list take its last value: for {-1, 1, 0} the third season and
        // those after it have nothing done, while {-1, -1} finishes them all.
        for (size_t i = 0; i < all.size(); ++i) Complete(all[i], row.done[std::min(i, row.done.size() - 1)]);
        // The stack and the windows are put back by hand, then the main screen is opened, so a row
        // starts from a stack holding just Main.
        menu->menuHistory.clear();
        for (MenuTree* w : {main, seasons, events}) w->gameObject()->SetActive(false);
        menu->ShowMainScreen();
        Settle();
        // -1 stands for a list that was not scrolled, which is what the rows expect of a list that
        // stays closed.
        seasonsScroll->index = eventsScroll->index = -1;
        // Without a mode beforehand, the Career found below must have been made by
        // OpenEventsWindow.
        gm->mode.reset();
        GameManager::selectedMenuSeason = all[row.raced];

        menu->OpenEventsWindow();
        EXPECT_EQ(Stack(), row.stack);
        EXPECT_EQ(seasonsScroll->index, row.seasonsIndex);
        EXPECT_EQ(eventsScroll->index, row.eventsIndex);
        EXPECT_EQ(MenuManager::selectedSeason, row.season ? all[row.raced] : nullptr);
        EXPECT_EQ(GameManager::selectedMenuSeason, nullptr) << "cleared in every case";
        EXPECT_NE(dynamic_cast<Career*>(gm->mode.get()), nullptr) << "the career mode is made again";
        Settle();
        // Three entries mean the events list is on top, the one row where a step back has the
        // seasons to return to.
        if (row.stack.size() == 3) {
            menu->GoBack(true);
            EXPECT_EQ(Stack(), (Names{"Main", "Seasons"})) << "back from the events returns to the seasons";
        }
    }

    menu->menuHistory.clear();
    // The last row left selectedMenuSeason null, so this call must not even push the main screen.
    menu->OpenEventsWindow();  // no season: nothing to return to
    EXPECT_TRUE(menu->menuHistory.empty());
}

TEST_F(MenuCareerTest, TheOptionsScreenHooksTheOptionsAndSavesThemWhenItCloses) {
    GameObject* screen = Make("Options");
    // Inactive before the controller is added, so the hooking can be tied to the SetActive(true)
    // below.
    screen->SetActive(false);
    screen->AddComponent<OptionsController>();
    // The listeners may already be attached from the manager's start; without this the later check
    // could pass with the controller doing nothing.
    gm->DetachOptionsListeners();
    ASSERT_FALSE(gm->optionsListenersAttached);
    screen->SetActive(true);
    EXPECT_TRUE(gm->optionsListenersAttached);
    gm->options.volume = 0.25f;
    screen->SetActive(false);
    // Loaded into a separate object, so the volume compared comes from the store and not from the
    // manager's memory.
    UserOptions saved;
    ASSERT_TRUE(SaveStore::Main().Load(UserBase::kOptionsKey, saved).ok());
    EXPECT_FLOAT_EQ(saved.volume, 0.25f);
}

}  // namespace
