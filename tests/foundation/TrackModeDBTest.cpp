/*
 * Checks how the track, mode and mission type databases turn their owning object lists into
 * derived lists and lookup maps, and how AssetsDB runs them and gathers leaderboard ids. The tests
 * put entries straight into the owning lists, run Init or a single step, and then read what was
 * derived. Filling has to come before Init, because the derived containers reflect what the lists
 * held when it ran. The inputs centre on duplicates, null entries, inactive entries and absent
 * databases, where the order of the list decides the outcome.
 */
#include <gtest/gtest.h>

#include "foundation/AssetsDB.h"
#include "foundation/MissionTypeDB.h"
#include "tests/foundation/LogCapture.h"

namespace {

std::unique_ptr<TrackObj> MakeTrack(const std::string& scene, const std::string& name,
                                    std::vector<Leaderboard> boards = {}) {
    auto t = std::make_unique<TrackObj>();
    t->m_track.sceneName = scene;
    t->m_track.trackName = name;
    t->m_track.leaderboards = std::move(boards);
    return t;
}

std::unique_ptr<ModeObj> MakeMode(const std::string& title, ModeClass cls, bool active) {
    auto m = std::make_unique<ModeObj>();
    m->modeCore.title = title;
    m->modeCore.modeType = cls;
    m->modeCore.active = active;
    return m;
}

}  // namespace

TEST(TrackDB, DuplicateSceneNameStaysListedButTheFirstWinsByName) {
    TrackDB db;
    db.allTracks.tracks.push_back(MakeTrack("Forest", "first"));
    db.allTracks.tracks.push_back(MakeTrack("Forest", "second"));
    db.allTracks.tracks.push_back(MakeTrack("Lake", "lake"));
    db.Init();
    ASSERT_EQ(db.TrackCount(), 3);
    EXPECT_EQ(db.tracks[1]->trackName, "second");
    // Both Forest tracks keep their slot in the list, but the map takes a key only once: three
    // tracks give two keys, and the later duplicate can be reached by index alone.
    EXPECT_EQ(db.tracksByName.at("Forest")->trackName, "first");
    EXPECT_EQ(db.tracksByName.size(), 2u);
}

TEST(TrackDB, RemoveNullObjectsDropsAdjacentEmptyEntriesKeepingOrder) {
    TrackDB db;
    db.allTracks.tracks.push_back(MakeTrack("A", "a"));
    db.allTracks.tracks.push_back(nullptr);
    // Two nulls in a row matter: a loop that erases one entry and then steps on would jump over
    // the second.
    db.allTracks.tracks.push_back(nullptr);
    db.allTracks.tracks.push_back(MakeTrack("B", "b"));
    db.RemoveNullObjects();
    ASSERT_EQ(db.allTracks.tracks.size(), 2u);
    EXPECT_EQ(db.allTracks.tracks[0]->m_track.sceneName, "A");
    EXPECT_EQ(db.allTracks.tracks[1]->m_track.sceneName, "B");
}

TEST(Track, LeaderboardLookups) {
    Track t;
    t.leaderboards = {{ScoreType::Drift, 1, "lb_drift", ""}, {ScoreType::Distance, 2, "lb_x", ""},
                      {ScoreType::Overtake, 3, "lb_x", ""}};
    EXPECT_TRUE(t.HasLeaderboard("lb_drift"));
    EXPECT_FALSE(t.HasLeaderboard("lb_other"));
    EXPECT_EQ(t.GetLeaderboardScoreType("lb_drift"), ScoreType::Drift);
    EXPECT_EQ(t.GetLeaderboardScoreType("lb_x"), ScoreType::Distance);  // first one with the id
    // An unknown id gives TimeTrial rather than an error, so a caller that must tell it from a
    // real time trial board has to ask HasLeaderboard first.
    EXPECT_EQ(t.GetLeaderboardScoreType("lb_other"), ScoreType::TimeTrial);
}

TEST(ModeDB, InactiveModeIsNotListedButIsStillTheCareerCore) {
    ModeDB db;
    db.allModes.modes.push_back(MakeMode("training", ModeClass::Training, true));
    // The inactive career comes before the active one. Init filters on the flag and lists two of
    // the three modes, while the career search ignores the flag and takes the first of its class.
    db.allModes.modes.push_back(MakeMode("old career", ModeClass::Career, false));
    db.allModes.modes.push_back(MakeMode("career", ModeClass::Career, true));
    db.Init();
    ASSERT_EQ(db.ModeCount(), 2);
    EXPECT_EQ(db.modes[0]->title, "training");
    EXPECT_EQ(db.modes[1]->title, "career");
    ASSERT_NE(db.FindCareerModeCore(), nullptr);
    EXPECT_EQ(db.FindCareerModeCore()->title, "old career");

    ModeDB none;
    none.allModes.modes.push_back(MakeMode("arena", ModeClass::Arena, true));
    EXPECT_EQ(none.FindCareerModeCore(), nullptr);
}

TEST(MissionTypeDB, InitDropsEmptyEntriesAndFirstTypeWins) {
    MissionTypeDB db;
    db.allMissionTypes.missionTypes.push_back(std::make_unique<MissionTypeObj>(MissionTypeObj{MissionType::Drift, "", "a"}));
    db.allMissionTypes.missionTypes.push_back(nullptr);
    db.allMissionTypes.missionTypes.push_back(std::make_unique<MissionTypeObj>(MissionTypeObj{MissionType::Drift, "", "b"}));
    db.Init();
    // Of three entries the null is dropped and the repeated Drift stays, which leaves two; the map
    // still leads to "a".
    EXPECT_EQ(db.MissionTypeCount(), 2);
    EXPECT_EQ(db.missionTypesByName.at(MissionType::Drift)->menuSpriteName, "a");
}

TEST(AssetsDB, LeaderboardIdsAreDistinctInFirstSeenOrderWithoutEmptyOnes) {
    AssetsDB assets;
    assets.trackDB = std::make_unique<TrackDB>();
    auto& tracks = assets.trackDB->allTracks.tracks;
    tracks.push_back(MakeTrack("A", "a", {{ScoreType::Drift, 0, "lb_shared", ""}, {ScoreType::TimeTrial, 0, "", ""}}));
    tracks.push_back(MakeTrack("B", "b", {{ScoreType::TimeTrial, 0, "lb_b", ""}, {ScoreType::Drift, 0, "lb_shared", ""}}));
    // The other two databases are present but empty, so Init has all three to work with and the
    // ids come from the tracks alone.
    assets.modeDB = std::make_unique<ModeDB>();
    assets.vehicleDB = std::make_unique<VehicleDB>();

    std::vector<std::string> ids;
    assets.Init(ids);
    EXPECT_EQ(ids, (std::vector<std::string>{"lb_shared", "lb_b"}));
}

TEST(AssetsDB, MissingDatabasesAreLoggedAndSkipped) {
    AssetsDB assets;  // nothing at all
    LogCapture log;
    std::vector<std::string> ids;
    assets.Init(ids);
    // The order is fixed as well: modes, vehicles, then tracks. A missing database does not stop
    // the checks that follow it.
    ASSERT_EQ(log.lines.size(), 3u);
    EXPECT_EQ(log.lines[0].text, "modeDB BULUNAMADI");
    EXPECT_EQ(log.lines[1].text, "vehicleDB BULUNAMADI");
    EXPECT_EQ(log.lines[2].text, "trackDB BULUNAMADI");
    for (const auto& l : log.lines) EXPECT_EQ(l.level, LogLevel::Error);
    EXPECT_TRUE(ids.empty());
}
