// The mode, track, season and event windows over the shipped content: which tiles are locked,
// what a click builds and refuses, and the career entry's pulse rule, on a real profile.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Time.h"
#include "engine/ui/TextLabel.h"
#include "foundation/CareerEvent.h"
#include "foundation/Custom.h"
#include "foundation/ModeCore.h"
#include "foundation/ModeDB.h"
#include "frontend/CareerMapButton.h"
#include "frontend/EventNode.h"
#include "frontend/SeasonNode.h"
#include "tests/frontend/SelectionFixture.h"

namespace {
// Shows one menu window at a time, clicks a tile found by its object name, and reads what changed:
// the game manager's current mode, the selected season, or the type and text of the top message.
// PassLicense and CompleteEvents put progress on the profile first, and the window is shown after
// that, because tiles take their look from the profile when their window is shown. Choices pass
// between windows through shared state: the current mode feeds the track window, and
// MenuManager::selectedSeason feeds the event window. Tests therefore set or clear these before
// the step whose effect they check.
class SelectionTest : public SelectionFixture {
protected:
    // Searches the game manager's own mode list, so the result can be compared with
    // currentModeCore() by address. The first entry of that type wins, and null means there is
    // none.
    const ModeCore* Mode(ModeClass c) {
        for (ModeCore* m : gm->modeDB()->modes)
            if (m->modeType == c) return m;
        return nullptr;
    }
    // A missing tile is reported by name as a non-fatal failure and null is still returned, so the
    // test does not stop here.
    GameObject* Tile(MenuTree* window, const std::string& name) {
        GameObject* t = Find(window, name);
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    /// The scale of an object some frames from now (a running pulse moves it off 1).
    float ScaleAfter(GameObject* go, float seconds) {
        // The wait is in game time and ends on the first frame at or past the mark, so 0.6 s takes
        // about 30 frames of 0.02 s.
        const double end = Time::time() + seconds;
        while (Time::time() < end) Frames(1);
        return go->transform()->localScale().x;
    }
};
}  // namespace

TEST_F(SelectionTest, WithoutALicenceOnlyTheLicenceTileBuildsItsMode) {
    Show(w.modes);
    for (const char* name : {"ModeTile_Career", "ModeTile_Training", "ModeTile_Arena"}) {
        SCOPED_TRACE(name);
        // A neutral message goes up before each click, so an error read afterwards must come from
        // this tile and not from the one tried before it.
        top->Message(TopMsgType::Info, "", "-");
        Click(Tile(w.modes, name));
        EXPECT_EQ(top->shownType(), TopMsgType::Error);
        EXPECT_EQ(top->shownText(), "You must have obtained one license at least.");
        EXPECT_EQ(gm->currentModeCore(), nullptr) << "no mode is built";
    }
    // The same marker now proves the opposite: a text that is still "-" after the click means no
    // message was raised.
    top->Message(TopMsgType::Info, "", "-");
    Click(Tile(w.modes, "ModeTile_LicenseMode"));
    EXPECT_EQ(top->shownText(), "-");
    EXPECT_EQ(gm->currentModeCore(), Mode(ModeClass::LicenseMode));
}

TEST_F(SelectionTest, WithTheFirstLicenceEveryModeTileBuildsItsModeAndShowingTheListDropsIt) {
    PassLicense(VehicleClass::Rally2WD);
    Show(w.modes);
    for (ModeClass c : {ModeClass::Career, ModeClass::Training, ModeClass::Arena}) {
        SCOPED_TRACE(std::string(ModeClassName(c)));
        // Set on purpose before the click, so that the null expected below shows that choosing a
        // mode clears it.
        GameManager::selectedMenuSeason = SeasonAt(1);
        top->Message(TopMsgType::Info, "", "-");
        Click(Tile(w.modes, "ModeTile_" + std::string(ModeClassName(c))));
        EXPECT_EQ(top->shownText(), "-");
        // The list is not shown again between passes, so each click also has to replace the mode
        // built by the pass before.
        EXPECT_EQ(gm->currentGameMode(), c);
        EXPECT_EQ(gm->currentModeCore(), Mode(c));
        EXPECT_EQ(GameManager::selectedMenuSeason, nullptr);
    }
    // Back at the mode list, the mode chosen before is gone.
    Show(w.modes);
    EXPECT_EQ(gm->currentModeCore(), nullptr);
}

TEST_F(SelectionTest, CareerTileShowsTheCareerProgress) {
    CompleteEvents(SeasonAt(0), 2);
    Show(w.modes);
    GameObject* career = Tile(w.modes, "ModeTile_Career");
    EXPECT_EQ(Part(career, "Detail")->GetComponent<TextLabel>()->text(), gm->GetCareerProgress());
    // Guards the comparison above, which two empty texts would also satisfy.
    EXPECT_NE(gm->GetCareerProgress(), "");
}

TEST_F(SelectionTest, TrackTilesFollowTheModesListInTableOrder) {
    // The rows run in order on one window. Going to Arena and back to Training shows that tiles
    // hidden for one mode return for the next.
    const struct {
        ModeClass mode;
        const char* shown;
        const char* hidden;
    } cases[] = {
        {ModeClass::Training, "TrackTile_ForestCircuit", "TrackTile_QuarryRing"},
        {ModeClass::Arena, "TrackTile_QuarryRing", "TrackTile_ForestCircuit"},  // refreshed, not made again
        {ModeClass::Training, "TrackTile_CanyonRoute", "TrackTile_FrozenLake"},
    };
    GameObject* grid = nullptr;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(ModeClassName(c.mode)));
        // The mode has to be current before the window is shown, because showing it decides which
        // tiles are active.
        gm->CreateMode(Mode(c.mode));
        Show(w.tracks);
        EXPECT_TRUE(Tile(w.tracks, c.shown)->activeSelf());
        EXPECT_FALSE(Tile(w.tracks, c.hidden)->activeSelf());
        // One tile per catalogue track, in the table's order.
        grid = Tile(w.tracks, c.shown)->transform()->parent()->gameObject();
        // Hidden tiles count too, so a later showing that added tiles would fail here. The
        // assertion also stops the test before the loop asks for children that do not exist.
        ASSERT_EQ(grid->transform()->childCount(), static_cast<int>(gm->Tracks().size()));
        for (size_t i = 0; i < gm->Tracks().size(); ++i)
            EXPECT_EQ(grid->transform()->GetChild(static_cast<int>(i))->gameObject()->name(),
                      "TrackTile_" + gm->Tracks()[i]->sceneName);
        // The heading names the mode.
        EXPECT_EQ(Find(w.tracks, "HeadingTraining")->activeSelf(), c.mode == ModeClass::Training);
        EXPECT_EQ(Find(w.tracks, "HeadingArena")->activeSelf(), c.mode == ModeClass::Arena);
    }
}

TEST_F(SelectionTest, TrackTileBuildsTheRaceOnItsTrackAndShowsTheModesBest) {
    gm->CreateMode(Mode(ModeClass::Training));
    Show(w.tracks);
    GameObject* glacier = Tile(w.tracks, "TrackTile_GlacierPass");
    EXPECT_EQ(Part(glacier, "Title")->GetComponent<TextLabel>()->text(), "Glacier Pass");
    // No race has been run on this profile, so the best is zero, written in the training mode's
    // time format.
    EXPECT_EQ(Part(glacier, "BestScore")->GetComponent<TextLabel>()->text(), Custom::Time2String(0));
    Click(glacier);
    EXPECT_TRUE(gm->isTrainingMode());
    // The level takes the scene name "GlacierPass", while the tile's title shows the readable
    // "Glacier Pass".
    EXPECT_EQ(gm->levelTrackName(), "GlacierPass");

    gm->CreateMode(Mode(ModeClass::Arena));
    Show(w.tracks);
    // The same zero goes through ToHit here, so the label's format depends on the current mode and
    // not on the track.
    EXPECT_EQ(Part(Tile(w.tracks, "TrackTile_FrozenLake"), "BestScore")->GetComponent<TextLabel>()->text(), Custom::ToHit(0));
}

TEST_F(SelectionTest, SeasonsLockBehindAnUnfinishedPredecessor) {
    // Both licences are passed first, so a click cannot be refused for a missing licence and only
    // the completed events decide.
    PassLicense(VehicleClass::Rally2WD);
    PassLicense(VehicleClass::GroupB);
    // Rows: events of the first season completed -> second season locked?
    const struct {
        // One profile serves all rows, with the count going from 0 to 4 to 5. The last two lie on
        // either side of the point where the second season opens.
        int firstSeasonDone;
        bool secondLocked;
    } rows[] = {{0, true}, {4, true}, {5, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r.firstSeasonDone);
        CompleteEvents(SeasonAt(0), r.firstSeasonDone);
        Show(w.seasons);
        GameObject* first = Tile(w.seasons, "SeasonTile_" + SeasonAt(0)->id);
        GameObject* second = Tile(w.seasons, "SeasonTile_" + SeasonAt(1)->id);
        EXPECT_FALSE(Shown(first, "Locked"));
        EXPECT_FLOAT_EQ(BodyAlpha(first), 1.0f);
        EXPECT_EQ(Shown(second, "Locked"), r.secondLocked);
        EXPECT_FLOAT_EQ(BodyAlpha(second), r.secondLocked ? 0.3f : 1.0f);
        // Cleared before the click, so a null afterwards means the locked tile chose nothing, and
        // a season can only come from this click.
        MenuManager::selectedSeason = nullptr;
        Click(second);
        EXPECT_EQ(MenuManager::selectedSeason, r.secondLocked ? nullptr : SeasonAt(1));
    }
}

TEST_F(SelectionTest, SeasonWithoutItsLicenceLooksOpenButAsksForTheLicence) {
    Show(w.seasons);
    GameObject* first = Tile(w.seasons, "SeasonTile_" + SeasonAt(0)->id);
    // The tile gives no sign of the missing licence. The lock depends on the season before, which
    // the first season does not have, and the licence is checked only at the click.
    EXPECT_FALSE(Shown(first, "Locked"));
    EXPECT_FLOAT_EQ(BodyAlpha(first), 1.0f);
    EXPECT_TRUE(Shown(first, "Race"));
    EXPECT_EQ(Part(first, "Name")->GetComponent<TextLabel>()->text(), "B");
    Click(first);
    EXPECT_EQ(top->shownType(), TopMsgType::Error);
    EXPECT_EQ(top->shownText(), "License B required.");
    EXPECT_EQ(MenuManager::selectedSeason, nullptr);

    PassLicense(VehicleClass::Rally2WD);
    Show(w.seasons);
    // Uses the pointer found before the second showing, which relies on season tiles being kept
    // when the list refreshes. Event tiles are made anew and could not be used this way.
    Click(first);
    EXPECT_EQ(MenuManager::selectedSeason, SeasonAt(0));
}

TEST_F(SelectionTest, CompletedSeasonShowsItsSuccessAndNoRaceMarker) {
    // Takes the count from the season itself, so the test holds for whatever number of events the
    // content gives it.
    CompleteEvents(SeasonAt(0), static_cast<int>(SeasonAt(0)->careerEvents.size()));
    GameManager::selectedMenuSeason = SeasonAt(0);
    Show(w.seasons);
    EXPECT_EQ(GameManager::selectedMenuSeason, nullptr) << "showing the list clears the career season";
    GameObject* done = Tile(w.seasons, "SeasonTile_" + SeasonAt(0)->id);
    EXPECT_TRUE(Shown(done, "Success"));
    EXPECT_FALSE(Shown(done, "Race"));
    GameObject* next = Tile(w.seasons, "SeasonTile_" + SeasonAt(1)->id);
    EXPECT_FALSE(Shown(next, "Success"));
    EXPECT_TRUE(Shown(next, "Race"));
}

TEST_F(SelectionTest, EventsLockBehindTheEventBeforeAndTheOpenOneBuildsTheCareerRace) {
    Season* season = SeasonAt(0);
    // One completed event yields all three states in one window: tile 0 is done, tile 1 is open
    // and tile 2 is locked.
    CompleteEvents(season, 1);
    MenuManager::selectedSeason = season;
    Show(w.events);
    GameObject* done = Tile(w.events, "EventTile_0");
    GameObject* open = Tile(w.events, "EventTile_1");
    GameObject* locked = Tile(w.events, "EventTile_2");
    EXPECT_TRUE(Shown(done, "Success"));
    EXPECT_FALSE(Shown(done, "Race"));
    EXPECT_FALSE(Shown(open, "Locked"));
    EXPECT_FALSE(Shown(open, "Success"));
    EXPECT_TRUE(Shown(open, "Race"));
    EXPECT_FLOAT_EQ(BodyAlpha(open), 1.0f);
    EXPECT_TRUE(Shown(locked, "Locked"));
    EXPECT_FALSE(Shown(locked, "Success"));
    EXPECT_TRUE(Shown(locked, "Race")) << "a locked event keeps its race marker";
    EXPECT_FLOAT_EQ(BodyAlpha(locked), 0.3f);
    EXPECT_EQ(Part(locked, "VehicleLevel")->GetComponent<TextLabel>()->text(),
              std::to_string(season->careerEvents[2].vehicleLevel));

    // The locked tile is clicked first, while no mode exists. After the open tile has built one, a
    // null check could no longer show the refusal.
    Click(locked);
    EXPECT_EQ(gm->currentModeCore(), nullptr) << "a locked event builds nothing";
    Click(open);
    EXPECT_TRUE(gm->isCareerMode());
    EXPECT_EQ(gm->currentEventId(), season->careerEvents[1].id);
    EXPECT_EQ(gm->levelTrackName(), season->careerEvents[1].levelValues->sceneName);
    EXPECT_EQ(menu->neededVehicleLevel, season->careerEvents[1].vehicleLevel);
}

TEST_F(SelectionTest, EventOnAnUnknownTrackIsHiddenAndTilesAreMadeAgainEachTime) {
    Season* season = SeasonAt(0);
    CareerEvent& odd = season->careerEvents[3];
    // levelValues is a shared pointer, so it is replaced by a copy before the edit. Renaming the
    // scene in place would reach every other holder of the same object.
    odd.levelValues = std::make_shared<LevelValues>(*odd.levelValues);
    odd.levelValues->sceneName = "NoSuchTrack";
    MenuManager::selectedSeason = season;
    Show(w.events);
    GameObject* first = Tile(w.events, "EventTile_0");
    EXPECT_FALSE(Tile(w.events, "EventTile_3")->activeSelf());
    EXPECT_TRUE(Tile(w.events, "EventTile_4")->activeSelf());
    // A Ref turns false once its object is destroyed, so it can be tested after the next showing,
    // when the raw pointer must no longer be used.
    Ref<GameObject> before = first;
    Show(w.events);
    EXPECT_FALSE(before) << "the earlier tiles are gone";
    GameObject* grid = Tile(w.events, "EventTile_0")->transform()->parent()->gameObject();
    EXPECT_EQ(grid->transform()->childCount(), static_cast<int>(season->careerEvents.size()))
        << "hidden tiles do not pile up";
}

TEST_F(SelectionTest, CareerEntryPulsesOnlyForALicenceHolderWithoutCompletedEvents) {
    const struct {
        bool licence;
        int eventsDone;
        bool pulses;
    } rows[] = {{false, 0, false}, {true, 0, true}, {true, 1, false}};
    for (const auto& r : rows) {
        SCOPED_TRACE(testing::Message() << "licence " << r.licence << " events " << r.eventsDone);
        // The manager outlives the rows, so the licences and events of the row before are removed
        // first.
        gm->userLicenses.clear();
        gm->userEvents.clear();
        if (r.licence) PassLicense(VehicleClass::Rally2WD);
        CompleteEvents(SeasonAt(0), r.eventsDone);
        w = MenuSelectionBuilder::Build(UIKit(), GameObject::Create("Windows"));  // a tile that never pulsed
        GameObject* career = Tile(w.modes, "ModeTile_Career");
        auto* pulse = career->GetComponent<CareerMapButton>();
        Show(w.modes);
        Frames(60);  // 1.2 s: the check has not run yet
        EXPECT_TRUE(pulse->enabled());
        EXPECT_FLOAT_EQ(career->transform()->localScale().x, 1.0f);
        // 1.2 s plus 0.6 s puts this reading about 1.8 s after showing, when the check has run and
        // a pulse has moved the scale off 1.
        EXPECT_EQ(ScaleAfter(career, 0.6f) != 1.0f, r.pulses);
        // The component was enabled in every row before the check; where there is nothing to pulse
        // for, it ends up disabled.
        EXPECT_EQ(pulse->enabled(), r.pulses);
        w.modes->gameObject()->SetActive(false);
    }
}
