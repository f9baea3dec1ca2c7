// The leaderboards window (score types, then the tracks with the player's bests, a row opening
// its leaderboard at the simulated services) and the achievements window, as the menu builds
// them over the shipped catalogues and a real profile.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/Sprite.h"
#include "engine/ui/Widget.h"
#include "foundation/AchievementsDB.h"
#include "foundation/Custom.h"
#include "foundation/Track.h"
#include "foundation/TrackDB.h"
#include "frontend/LeaderboardTrackNode.h"
#include "frontend/LeaderboardsUI.h"
#include "profile/TrackStat.h"
#include "tests/frontend/ServicesFixture.h"

namespace {
// These tests open the leaderboards window, click through it and read the result back from its
// live objects. Expected rows come from the same catalogue in gm that the test may have edited, so
// a change to a track's boards shifts both sides of the comparison. Such edits, and bests added to
// the profile, are made before the window is shown; the grid is read after a track list has been
// opened and a frame has run.
class LeaderboardScreensTest : public ServicesFixture {
protected:
    LeaderboardsUI* ui() { return leaderboards->gameObject()->GetComponent<LeaderboardsUI>(); }
    GameObject* Modes() { return Find(leaderboards, "LeaderboardModes"); }
    GameObject* TrackList() { return Find(leaderboards, "LeaderboardTracks"); }
    GameObject* Grid() { return Find(TrackList(), "Grid"); }
    std::string Title() { return Text(leaderboards->gameObject(), "Title"); }
    /// The rows' leaderboard ids in list order.
    std::vector<std::string> RowIds() {
        std::vector<std::string> out;
        // A rebuilt list can still hold old rows waiting to be destroyed. Skipping them keeps the
        // ids to the current list.
        for (Transform* c : Grid()->transform()->children())
            if (!c->gameObject()->isDestroying()) out.push_back(c->gameObject()->GetComponent<LeaderboardTrackNode>()->leaderboardId);
        return out;
    }
    /// The catalogue's leaderboard ids of a type, track by track.
    std::vector<std::string> CatalogueIds(ScoreType type) {
        std::vector<std::string> out;
        // Tracks are the outer loop, so two boards of one type on the same track give neighbouring
        // ids. Comparing with RowIds() therefore checks order as well as content.
        for (const Track* t : gm->Tracks())
            for (const Leaderboard& b : t->leaderboards)
                if (b.scoreType == type) out.push_back(b.androidId);
        return out;
    }
    // Appends a new entry and does not look for an existing one with the same scene name.
    void Best(const std::string& scene, float time, float drift) {
        TrackStat stat(scene);
        stat.stats.bestTime = time;
        stat.stats.bestDrift = drift;
        gm->statics.trackStats.push_back(stat);
    }
    GameObject* Row(const std::string& name) {
        GameObject* row = Find(Grid(), name);
        // A non-fatal check, because the ASSERT macros need a function returning void. A null row
        // is reported by name and still returned.
        EXPECT_NE(row, nullptr) << name;
        return row;
    }
};
}  // namespace

TEST_F(LeaderboardScreensTest, OpeningShowsTheScoreTypesAndMarksTheServicesSetUp) {
    // Cleared first, so the check after Show proves that opening the window sets the flag.
    gm->isGsInited = false;
    Show(leaderboards);
    EXPECT_TRUE(gm->isGsInited);
    EXPECT_TRUE(Modes()->activeSelf());
    EXPECT_FALSE(TrackList()->activeSelf());
    EXPECT_EQ(Title(), "LEADERBOARDS");

    Click(leaderboards->gameObject(), "LeaderboardTimeTrial");
    EXPECT_EQ(ui()->selectedScoreType, ScoreType::TimeTrial);
    EXPECT_FALSE(Modes()->activeSelf());
    EXPECT_TRUE(TrackList()->activeSelf());
    EXPECT_EQ(Title(), "TIME TRIAL");

    // Back to the types from the list, and a window opened again starts there too.
    Click(leaderboards->gameObject(), "LeaderboardTypesButton");
    EXPECT_TRUE(Modes()->activeSelf());
    EXPECT_EQ(Title(), "LEADERBOARDS");
    // Leaves the window on the track list, so the next Show has something to reset.
    Click(leaderboards->gameObject(), "LeaderboardDrift");
    Show(leaderboards);
    EXPECT_TRUE(Modes()->activeSelf());
    EXPECT_FALSE(TrackList()->activeSelf());
}

TEST_F(LeaderboardScreensTest, TimeTrialRowsShowTheBestTimeAndTheZeroTimeTextForATrackNeverRaced) {
    // Both bests are set, so a time trial row that showed the drift score by mistake would fail.
    Best("ForestCircuit", 83.25f, 4200);
    Show(leaderboards);
    Click(leaderboards->gameObject(), "LeaderboardTimeTrial");
    Frames(1);
    EXPECT_EQ(Text(Row("LeaderboardRow_ForestCircuit"), "Score"), Custom::Time2String(83.25f));
    EXPECT_EQ(Text(Row("LeaderboardRow_ForestCircuit"), "TrackName"), "Pinewood Circuit");
    EXPECT_EQ(Text(Row("LeaderboardRow_QuarryRing"), "Score"), Custom::Time2String(0)) << "never raced";
    // Pins the literal text. The check above compares with the same function and would accept
    // whatever it returned.
    EXPECT_EQ(Custom::Time2String(0), "-:--.---");
    EXPECT_EQ(RowIds(), CatalogueIds(ScoreType::TimeTrial));
}

TEST_F(LeaderboardScreensTest, DriftListsOnlyDriftLeaderboardsInCatalogueOrder) {
    // A track with two drift boards, one with none; the others as shipped.
    std::vector<Track*> tracks = gm->Tracks();
    ASSERT_GE(tracks.size(), 3u);
    // The vector is a copy but its pointers lead to the catalogue's own tracks, so this edit
    // reaches the window. Being added last, the board must come second, after the shipped drift
    // board at index 0.
    tracks[0]->leaderboards.push_back({ScoreType::Drift, 99, "lb_extra_drift", ""});
    std::erase_if(tracks[1]->leaderboards, [](const Leaderboard& b) { return b.scoreType == ScoreType::Drift; });
    Best(tracks[2]->sceneName, 0, 12345);
    Show(leaderboards);
    Click(leaderboards->gameObject(), "LeaderboardDrift");
    Frames(1);
    const std::vector<std::string> ids = RowIds();
    EXPECT_EQ(ids, CatalogueIds(ScoreType::Drift));
    ASSERT_GE(ids.size(), 3u);
    EXPECT_EQ(ids[0], tracks[0]->leaderboards[0].androidId);
    EXPECT_EQ(ids[1], "lb_extra_drift") << "the second drift board of the first track";
    // A check that does not rely on scoreType: time trial ids carry "_time", as in
    // "lb_QuarryRing_time".
    for (const std::string& id : ids) EXPECT_EQ(id.find("_time"), std::string::npos) << id;
    EXPECT_EQ(Find(Grid(), "LeaderboardRow_" + tracks[1]->sceneName), nullptr);
    // A track's first row has the plain scene name; its second board of the same type adds "_2",
    // which keeps the names distinct.
    EXPECT_NE(Find(Grid(), "LeaderboardRow_" + tracks[0]->sceneName + "_2"), nullptr);
    EXPECT_EQ(Text(Row("LeaderboardRow_" + tracks[2]->sceneName), "Score"), Custom::ToDriftScore(12345));
    EXPECT_EQ(Text(Row("LeaderboardRow_" + tracks[0]->sceneName), "Score"), Custom::ToDriftScore(0));

    // Shown again for the other type, the rows are made afresh (none of the old ones stay).
    Click(leaderboards->gameObject(), "LeaderboardTypesButton");
    Click(leaderboards->gameObject(), "LeaderboardTimeTrial");
    Frames(1);
    EXPECT_EQ(RowIds(), CatalogueIds(ScoreType::TimeTrial));
}

TEST_F(LeaderboardScreensTest, TypesWithoutLeaderboardsListNothing) {
    Show(leaderboards);
    // Called directly with its own title, which the window must show even when the list is empty.
    ui()->ShowTracks(ScoreType::Overtake, "OVERTAKE");
    Frames(1);
    EXPECT_TRUE(RowIds().empty());
    EXPECT_EQ(Title(), "OVERTAKE");
}

TEST_F(LeaderboardScreensTest, ARowWithoutIdReturnsToTheScoreTypesAndOpensNothing) {
    gm->Tracks()[0]->leaderboards[0].androidId.clear();
    // The row is reached through the drift list, so the board whose id was cleared must be a drift
    // one.
    ASSERT_EQ(gm->Tracks()[0]->leaderboards[0].scoreType, ScoreType::Drift);
    // Signed in, so a missing sign-in cannot be the reason that nothing opens.
    SignInServices();
    // Cleared after the sign-in, so the count below covers just what the window and the click
    // cause.
    services().calls().Clear();
    Show(leaderboards);
    Click(leaderboards->gameObject(), "LeaderboardDrift");
    Frames(1);
    Click(Grid(), "LeaderboardRow_" + gm->Tracks()[0]->sceneName);
    EXPECT_TRUE(Modes()->activeSelf());
    EXPECT_FALSE(TrackList()->activeSelf());
    EXPECT_EQ(Title(), "LEADERBOARDS");
    // Gives a delayed opening time to appear before its absence is checked.
    Frames(30);
    EXPECT_EQ(services().calls().Count("ShowLeaderboardUI"), 0);
    EXPECT_FALSE(services().leaderboardScreen().visible);
}

TEST_F(LeaderboardScreensTest, ARowOpensItsLeaderboardAtTheServicesWhenSignedIn) {
    SignInServices();
    Show(leaderboards);
    Click(leaderboards->gameObject(), "LeaderboardTimeTrial");
    Frames(1);
    Click(Grid(), "LeaderboardRow_QuarryRing");
    // The screen may take some frames to appear. The loop ends as soon as it is visible, or after
    // 50 frames, when the next check fails.
    for (int i = 0; i < 50 && !services().leaderboardScreen().visible; ++i) Frames(1);
    EXPECT_TRUE(services().leaderboardScreen().visible);
    EXPECT_EQ(services().leaderboardScreen().leaderboardId, "lb_QuarryRing_time");
    EXPECT_TRUE(TrackList()->activeSelf()) << "the list stays";
}

namespace {
// Reads the achievements grid by position, since its rows are expected in catalogue order.
class AchievementScreenTest : public ServicesFixture {
protected:
    GameObject* Grid() { return Find(achievements, "Grid"); }
    GameObject* Row(size_t i) {
        std::vector<GameObject*> rows;
        for (Transform* c : Grid()->transform()->children())
            if (!c->gameObject()->isDestroying()) rows.push_back(c->gameObject());
        // Null past the end is what stops the count in Rows().
        return i < rows.size() ? rows[i] : nullptr;
    }
    // Asks for rising indices until one is missing: with three live rows, 0 to 2 are found, 3 is
    // null and the result is 3.
    size_t Rows() {
        size_t n = 0;
        while (Row(n)) ++n;
        return n;
    }
};
}  // namespace

TEST_F(AchievementScreenTest, RowsFollowTheCatalogueAndItsCompletion) {
    // A reference to the catalogue itself, so completion changed here is what the next Show
    // displays.
    std::vector<Achievement>& all = gm->achievementsDB()->achievements;
    // One completed and one locked entry are needed to cover both looks.
    ASSERT_GE(all.size(), 2u);
    for (Achievement& a : all) a.completed = false;
    all[1].completed = true;
    Show(achievements);
    ASSERT_EQ(Rows(), all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        SCOPED_TRACE(all[i].title);
        GameObject* row = Row(i);
        ASSERT_NE(row, nullptr);
        const bool done = all[i].completed;
        EXPECT_EQ(Text(row, "Title"), all[i].title);
        EXPECT_EQ(Text(row, "Description"), done ? all[i].description : all[i].unachievedDescription);
        EXPECT_FLOAT_EQ(row->GetComponent<Widget>()->alpha(), done ? 1.0f : 0.5f);
        EXPECT_EQ(Find(row, "Locked")->activeSelf(), !done);
        EXPECT_EQ(Find(row, "Completed")->activeSelf(), done);
        EXPECT_EQ(Part<Sprite>(row, "Icon")->spriteName(), all[i].spritename);
    }
    // If the two texts were equal, the description checks would pass whichever one a row used.
    ASSERT_NE(all[0].description, all[0].unachievedDescription) << "the content tells the two apart";

    // Shown again, the rows are made afresh with the new completion, never piling up.
    all[0].completed = true;
    Show(achievements);
    ASSERT_EQ(Rows(), all.size());
    EXPECT_FLOAT_EQ(Row(0)->GetComponent<Widget>()->alpha(), 1.0f);
    EXPECT_EQ(Text(Row(0), "Description"), all[0].description);
    EXPECT_FALSE(Find(Row(0), "Locked")->activeSelf());
    // Rows() leaves out rows being destroyed, so it cannot tell whether they ever go. After two
    // frames the grid's children are counted instead.
    Frames(2);
    EXPECT_EQ(Children(Grid()).size(), all.size()) << "the old rows are gone";
}
