// The leaderboard-score and achievement sync between the local statistics and the simulated
// game services, on real save files.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedGameServices.h"
#include "foundation/Delegates.h"
#include "foundation/GameData.h"
#include "tests/profile/ProfileFixture.h"

namespace {

// Adds the simulated platform services to the profile fixture and resets them around each test, so
// that the recorded calls start from none and no sign-in carries over.
class UserBaseScoresTest : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        PlatformServices::ResetForTests();
        // With both delays at zero a sign-in or a report finishes within the two or three frames
        // the tests run; longer delays would need longer waits.
        sim().settings().signInDelay = 0;
        sim().settings().callDelay = 0;
    }
    void TearDown() override {
        ProfileFixture::TearDown();
        PlatformServices::ResetForTests();
    }
    static SimulatedGameServices& sim() { return PlatformServices::simulatedGameServices(); }
    // Signs the platform services in (the sync submits only to a signed-in account).
    void SignInServices() {
        // The callback's result is ignored and the state is checked after the frames instead. A
        // failed ASSERT in a helper leaves just the helper, so the calling test would still go on.
        PlatformServices::gameServices().Authenticate([](bool) {});
        Frames(2);
        ASSERT_TRUE(PlatformServices::gameServices().IsAuthenticated());
    }
    // Drift and time as a race reports them. The time is in seconds, while a time board holds
    // milliseconds.
    static GameData Race(float drift, float seconds) {
        GameData d;
        d.totalDrift = drift;
        d.gameTime = seconds;
        return d;
    }
    // Null means that the track has no entry at all, which the tests keep apart from an entry full
    // of zeros. The pointer leads into trackStats and becomes invalid when that vector grows.
    static const StatNode* TrackNode(const UserBase& ub, const std::string& track) {
        for (const TrackStat& t : ub.statics.trackStats)
            if (t.track == track) return &t.stats;
        return nullptr;
    }
};

// Syncing raises bests only: the drift totals stay the sums of what was raced.
TEST_F(UserBaseScoresTest, ScoreSyncTakesTheBetterScoreEachWay) {
    // One sync of one board. The three floats are the values expected afterwards, in seconds for
    // the time. An empty submitted means that no report may be sent, and trackEntry tells whether
    // the track must have statistics after the sync even if it was never raced.
    struct Case {
        const char* name;
        const char* board;
        int64_t services;
        GameData localRace;  // raced on ForestCircuit before the sync (nothing when all 0)
        float bestDrift, bestTime, totalDrift;
        std::optional<int64_t> submitted;
        bool trackEntry;
    };
    // A higher drift wins, a lower time wins, and 0 on either side means no score. Services at
    // 5000 against a local 4000 raise the best to 5000 but leave the total at 4000, and nothing is
    // sent. A local 50 s against 60000 ms is better, so 50000 is submitted. When both are 0 the
    // track still gets its entry, but no score travels.
    const Case cases[] = {
        {"drift: services better", "lb_ForestCircuit_drift", 5000, Race(4000, 0), 5000, 0, 4000, std::nullopt, true},
        {"drift: services 0", "lb_ForestCircuit_drift", 0, Race(4000, 0), 4000, 0, 4000, 4000, true},
        {"drift: both 0", "lb_ForestCircuit_drift", 0, Race(0, 0), 0, 0, 0, std::nullopt, true},
        {"time: services better", "lb_ForestCircuit_time", 65000, Race(0, 66.5f), 0, 65, 0, std::nullopt, true},
        {"time: local better", "lb_ForestCircuit_time", 60000, Race(0, 50), 0, 50, 0, 50000, true},
        {"time: no local time", "lb_ForestCircuit_time", 65000, Race(0, 0), 0, 65, 0, std::nullopt, true},
        {"time: services 0", "lb_ForestCircuit_time", 0, Race(0, 70), 0, 70, 0, 70000, true},
        {"no track has the board", "lb_Nowhere", 5000, Race(0, 0), 0, 0, 0, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row gets a fresh fixture, since saved statistics and recorded calls of the row
        // before would falsify the counts. The framework's own SetUp and TearDown enclose the
        // loop, so the calls stay paired.
        TearDown();
        SetUp();
        UserBase* ub = NewStore();
        SignInServices();
        // Without a race UpdateStatics is skipped, so an entry found later can only come from the
        // sync.
        const bool raced = c.localRace.totalDrift != 0 || c.localRace.gameTime != 0;
        if (raced) ub->UpdateStatics(ModeClass::None, "ForestCircuit", c.localRace);
        ub->gameServices()->playerLeaderScores = {{c.board, c.services}};
        // Cleared beforehand, so that the true expected below must have been set by the sync.
        ub->gameServices()->isScoresCallFinished = false;

        ub->SyncScores();
        // Checked before any frame runs: the sync itself is over when the call returns, and just
        // the reports still need the frames below.
        EXPECT_FALSE(ub->scoresSyncing);
        EXPECT_TRUE(ub->gameServices()->isScoresCallFinished);
        // A stamp that was never stored would be far below this bound.
        EXPECT_GT(ub->GetLastServicesSync(), 1'600'000'000) << "stored even when no board matched";
        Frames(3);
        if (c.submitted) {
            ASSERT_EQ(sim().calls().Count("ReportScore"), 1);
            // The report carries the score first and the board second, and a time is sent in
            // milliseconds.
            EXPECT_EQ(sim().calls().Last("ReportScore")->args, (std::vector<std::string>{std::to_string(*c.submitted), c.board}));
        } else {
            EXPECT_EQ(sim().calls().Count("ReportScore"), 0);
        }
        // What the sync saved, read back by a fresh store.
        UserBase* reread = NewStore();
        // The syncing store and the freshly loaded one must agree. With a single track its bests
        // and the all-time bests are equal, so one set of expected values serves both.
        for (const UserBase* u : {ub, reread}) {
            const StatNode* track = TrackNode(*u, "ForestCircuit");
            ASSERT_EQ(track != nullptr, c.trackEntry || raced);
            if (!track) continue;
            EXPECT_FLOAT_EQ(track->bestDrift, c.bestDrift);
            EXPECT_FLOAT_EQ(track->bestTime, c.bestTime);
            EXPECT_FLOAT_EQ(track->totalDrift, c.totalDrift);
            EXPECT_FLOAT_EQ(u->statics.allTimeStats.bestDrift, c.bestDrift);
            EXPECT_FLOAT_EQ(u->statics.allTimeStats.bestTime, c.bestTime);
            EXPECT_FLOAT_EQ(u->statics.allTimeStats.totalDrift, c.totalDrift);
        }
        EXPECT_EQ(ub->statics.trackStats.size(), c.trackEntry || raced ? 1u : 0u) << "only the board's track changes";
    }
}

// Several boards and tracks in one sync, and the overlay raised and hidden around it.
TEST_F(UserBaseScoresTest, ScoreSyncVisitsEveryBoardOnItsOwnTrackOnly) {
    UserBase* ub = NewStore();
    SignInServices();
    ub->UpdateStatics(ModeClass::None, "QuarryRing", Race(900, 80));
    // FrozenLake was never raced, so its 1200 is taken. QuarryRing's 300 loses to the local 900,
    // which is reported, and its 75000 ms beats the local 80 s.
    ub->gameServices()->playerLeaderScores = {
        {"lb_FrozenLake_drift", 1200}, {"lb_QuarryRing_drift", 300}, {"lb_QuarryRing_time", 75000}};
    std::vector<std::pair<bool, std::string>> overlay;
    // The address of key identifies the subscriber; its value plays no part.
    int key = 0;
    Delegates::OnSomethingLoading.Subscribe(&key, [&](bool on, std::string text, std::string, float, bool, float) {
        overlay.emplace_back(on, text);
    });
    ub->SyncScores();
    Delegates::OnSomethingLoading.Unsubscribe(&key);
    EXPECT_EQ(overlay, (std::vector<std::pair<bool, std::string>>{{true, "Updating your account...Please wait..."},
                                                                   {false, ""}}));
    Frames(3);
    EXPECT_EQ(sim().calls().Count("ReportScore"), 1);
    EXPECT_EQ(sim().calls().Last("ReportScore")->args, (std::vector<std::string>{"900", "lb_QuarryRing_drift"}));
    const StatNode* quarry = TrackNode(*ub, "QuarryRing");
    const StatNode* lake = TrackNode(*ub, "FrozenLake");
    ASSERT_TRUE(quarry && lake);
    EXPECT_FLOAT_EQ(quarry->bestTime, 75);
    EXPECT_FLOAT_EQ(quarry->bestDrift, 900);
    EXPECT_FLOAT_EQ(lake->bestDrift, 1200);
    // A best taken from the services adds nothing to the total, because nothing was raced here.
    EXPECT_FLOAT_EQ(lake->totalDrift, 0);
    // The all-time figures combine both tracks: the higher drift of 900 and 1200, the lower time
    // of 80 and 75, and the 900 that was actually raced.
    EXPECT_FLOAT_EQ(ub->statics.allTimeStats.bestDrift, 1200);
    EXPECT_FLOAT_EQ(ub->statics.allTimeStats.bestTime, 75);
    EXPECT_FLOAT_EQ(ub->statics.allTimeStats.totalDrift, 900);
    EXPECT_EQ(ub->statics.trackStats.size(), 2u);
}

// Achievements: completed at the services and known here are taken; earned here are reported.
TEST_F(UserBaseScoresTest, AchievementSyncTakesAndReportsEachWay) {
    UserBase* ub = NewStore();
    SignInServices();
    ub->userAchievements = {"a2"};
    Achievement servicesA1, servicesA2, unknown;
    servicesA1.title = "First";
    servicesA1.completed = true;
    servicesA2.title = "Second";
    unknown.completed = true;
    // Three situations at once: a1 is completed at the services alone, a2 is earned here alone,
    // and zz is completed at the services but unknown to the local catalogue, so it must not enter
    // the list.
    ub->gameServices()->allAchievements = {{"a1", servicesA1}, {"a2", servicesA2}, {"zz", unknown}};
    ub->SyncAchievements();
    // The achievement taken from the services is appended behind the one already earned, and the
    // saved list keeps this order.
    EXPECT_EQ(ub->userAchievements, (std::vector<std::string>{"a2", "a1"}));
    // The cached services entry is marked at once, before the frames in which the report goes out.
    EXPECT_TRUE(ub->gameServices()->allAchievements.at("a2").completed);
    Frames(3);
    ASSERT_EQ(sim().calls().Count("ReportProgress"), 1);
    EXPECT_EQ(sim().calls().Last("ReportProgress")->args[0], "a2");
    for (const Achievement& a : ub->achievementsDB()->achievements)
        EXPECT_EQ(a.completed, a.achievementId == "a1" || a.achievementId == "a2") << a.achievementId;
    EXPECT_EQ(NewStore()->userAchievements, (std::vector<std::string>{"a2", "a1"}));
}

}  // namespace
