/*
 * Drives the simulated game services frame by frame and checks sign-in, scores, achievements and
 * the leaderboard screen. A test writes a script into settings(), makes a call with a callback,
 * and then steps the engine with Seconds(), because answers arrive in later frames and not inside
 * the call. Score and leaderboard requests are refused while signed out, so those tests check that
 * first and then go through SignedIn(). The clock advances 0.02 s a frame, which makes every wait
 * an exact number of frames.
 */
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/FullScreenPause.h"
#include "engine/platform/ServiceOverlay.h"
#include "engine/platform/SimulatedGameServices.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace {

class GameServicesTest : public PlatformFixture {
protected:
    // Looked up on each use and not stored, so it stays correct when a test calls
    // PlatformServices::ResetForTests halfway through.
    SimulatedGameServices& gs() { return PlatformServices::simulatedGameServices(); }
    // Waits the scripted delay plus two frames, so the answer has arrived before the check. A
    // failed ASSERT leaves only this helper; the calling test carries on.
    void SignedIn() {
        gs().Authenticate([](bool) {});
        Seconds(gs().settings().signInDelay + 0.04);
        ASSERT_TRUE(gs().IsAuthenticated());
    }
};

}  // namespace

TEST_F(GameServicesTest, SignInSucceedsFailsOrNeverAnswers) {
    struct Case {
        SignInOutcome outcome;
        // nullopt means that the callback never ran, as distinct from running with false.
        std::optional<bool> answer;
    };
    for (const Case& c : {Case{SignInOutcome::Succeeds, true}, Case{SignInOutcome::Fails, false},
                          Case{SignInOutcome::NeverAnswers, std::nullopt}}) {
        SCOPED_TRACE(static_cast<int>(c.outcome));
        // Without a reset, the sign-in from the first case would carry over, and a call made while
        // signed in succeeds whatever the script says.
        PlatformServices::ResetForTests();
        gs().settings().signIn = c.outcome;
        gs().settings().signInDelay = 1;
        std::optional<bool> answer;
        gs().Authenticate([&answer](bool ok) { answer = ok; });
        // 0.9 s is 45 frames, just short of the 1 s delay. The 60 s further on are 3000 frames,
        // long enough to take silence as no answer.
        Seconds(0.9);
        EXPECT_FALSE(answer.has_value()) << "the answer takes the sign-in delay";
        EXPECT_FALSE(gs().IsAuthenticated());
        Seconds(60);
        EXPECT_EQ(answer, c.answer);
        // Comparing an empty optional with true gives false, so the case without an answer expects
        // to be signed out and to have no local user.
        EXPECT_EQ(gs().IsAuthenticated(), c.answer == true);
        EXPECT_EQ(gs().localUser().has_value(), c.answer == true);
    }
}

TEST_F(GameServicesTest, TheSignedInAccountAndThePromptAndSilentVariants) {
    // Opposite outcomes for the two settings show that the prompting call follows signIn and the
    // silent one follows silentSignIn.
    gs().settings().signIn = SignInOutcome::Fails;
    gs().settings().silentSignIn = SignInOutcome::Succeeds;
    std::vector<std::string> seen;
    gs().Authenticate(SignInPrompt::CanPromptAlways, [&seen](SignInStatus s) {
        seen.push_back(s == SignInStatus::Success ? "prompt ok" : "prompt failed");
    });
    Seconds(0.6);
    gs().AuthenticateSilently([&seen](bool ok) { seen.push_back(ok ? "silent ok" : "silent failed"); });
    Seconds(0.6);
    EXPECT_EQ(seen, (std::vector<std::string>{"prompt failed", "silent ok"}));

    std::optional<LocalUser> user = gs().localUser();
    ASSERT_TRUE(user.has_value());
    EXPECT_EQ(user->id, gs().settings().playerId);
    EXPECT_EQ(user->displayName, gs().settings().displayName);

    // The setting takes effect after sign-in too: it hides the user object but leaves the
    // authenticated state alone.
    gs().settings().localUserMissing = true;
    EXPECT_TRUE(gs().IsAuthenticated());
    EXPECT_FALSE(gs().localUser().has_value()) << "signed in without a local user object";

    bool again = false;
    gs().Authenticate([&again](bool ok) { again = ok; });  // already signed in: succeeds, still later
    // Even with nothing to wait for, the callback must not run inside Authenticate; it comes one
    // frame later.
    EXPECT_FALSE(again);
    Seconds(0.02);
    EXPECT_TRUE(again);

    gs().SignOut();
    EXPECT_FALSE(gs().IsAuthenticated());
}

TEST_F(GameServicesTest, ScoreLoadsAnswerFromTheScriptedLeaderboards) {
    auto& boards = gs().settings().leaderboards;
    // The initialisers give the score, the rank, whether a lower score is better, and the kind of
    // reply. A default script is a board that answers but holds no score for the player.
    boards["ranked"] = LeaderboardScript{1200, 3, false, ScoreReply::Data};
    boards["rank0"] = LeaderboardScript{500, 0, false, ScoreReply::Data};
    boards["empty"] = LeaderboardScript{};
    boards["nodata"] = LeaderboardScript{10, 1, false, ScoreReply::NoData};
    boards["broken"] = LeaderboardScript{10, 1, false, ScoreReply::Error};
    boards["silent"] = LeaderboardScript{10, 1, false, ScoreReply::NeverAnswers};

    std::map<std::string, std::optional<LeaderboardScoreData>> got;
    auto load = [&](const std::string& id) {
        // The id is captured by value because the callback runs after load has returned. A missing
        // key in got means no answer came, while a key holding nullopt means an answer without
        // data.
        gs().LoadScores(id, ScoreQuery{}, [&got, id](std::optional<LeaderboardScoreData> d) { got[id] = std::move(d); });
    };
    load("ranked");
    Seconds(0.3);
    ASSERT_TRUE(got.count("ranked") && got["ranked"]);
    EXPECT_EQ(got["ranked"]->status, ResponseStatus::NotAuthorized) << "signed out";
    EXPECT_FALSE(got["ranked"]->valid);

    SignedIn();
    got.clear();
    for (const char* id : {"ranked", "rank0", "empty", "nodata", "broken", "silent", "unknown"}) load(id);
    EXPECT_TRUE(got.empty()) << "answers come later";
    Seconds(0.3);
    ASSERT_TRUE(got["ranked"].has_value());
    EXPECT_TRUE(got["ranked"]->valid);
    EXPECT_EQ(got["ranked"]->status, ResponseStatus::Success);
    ASSERT_TRUE(got["ranked"]->playerScore.has_value());
    EXPECT_EQ(got["ranked"]->playerScore->value, 1200);
    EXPECT_EQ(got["ranked"]->playerScore->rank, 3);
    EXPECT_EQ(got["ranked"]->playerScore->formattedValue, "1200");
    EXPECT_EQ(got["rank0"]->playerScore->rank, 1) << "a score without a rank given is ranked";
    EXPECT_TRUE(got["empty"]->valid);
    EXPECT_FALSE(got["empty"]->playerScore.has_value());
    EXPECT_FALSE(got["nodata"].has_value()) << "no data at all";
    EXPECT_FALSE(got["broken"]->valid);
    EXPECT_EQ(got["unknown"]->status, ResponseStatus::InternalError);
    // Uses count because got["silent"] would insert the very key whose absence is being checked.
    EXPECT_EQ(got.count("silent"), 0u);
    // "unknown" is the last id loaded above, so it is the last call on record. The other arguments
    // are what a default ScoreQuery turns into.
    EXPECT_EQ(gs().calls().Last("LoadScores")->args,
              (std::vector<std::string>{"unknown", "playerCentered", "1", "social", "allTime"}));
}

TEST_F(GameServicesTest, ReportedScoresKeepTheBestAndNeedASignIn) {
    gs().settings().leaderboards["drift"] = LeaderboardScript{1000, 5, false, ScoreReply::Data};
    gs().settings().leaderboards["time"] = LeaderboardScript{90000, 5, true, ScoreReply::Data};
    std::vector<bool> answers;
    auto report = [&](int64_t score, const char* id) {
        gs().ReportScore(score, id, [&answers](bool ok) { answers.push_back(ok); });
    };
    // 5000 would beat the stored 1000, so an unchanged board shows that the refusal, not the
    // comparison, kept it out.
    report(5000, "drift");  // signed out
    Seconds(0.3);
    EXPECT_EQ(answers, std::vector<bool>{false});
    EXPECT_EQ(gs().settings().leaderboards["drift"].score, 1000);

    SignedIn();
    answers.clear();
    report(800, "drift");    // worse: kept out
    report(1500, "drift");   // better
    report(95000, "time");   // slower: kept out
    report(80000, "time");   // faster
    report(7, "new-board");  // a board the script did not name
    Seconds(0.3);
    // All five answer true, including the two that changed nothing: success means the report was
    // accepted, not that it set a new best. Drift goes from 1000 past 800 to 1500, time from 90000
    // past 95000 to 80000, and new-board is created with 7.
    EXPECT_EQ(answers, std::vector<bool>(5, true));
    EXPECT_EQ(gs().settings().leaderboards["drift"].score, 1500);
    EXPECT_EQ(gs().settings().leaderboards["time"].score, 80000);
    EXPECT_EQ(gs().settings().leaderboards["new-board"].score, 7);

    gs().settings().reportScoreSucceeds = false;
    report(9999, "drift");
    Seconds(0.3);
    EXPECT_FALSE(answers.back());
    EXPECT_EQ(gs().settings().leaderboards["drift"].score, 1500);
}

TEST_F(GameServicesTest, AchievementsReportedAtFullProgressLoadAsCompleted) {
    gs().settings().achievements["old"] = true;
    SignedIn();
    std::vector<bool> answers;
    gs().ReportProgress("first_race", 100, [&answers](bool ok) { answers.push_back(ok); });
    gs().ReportProgress("half_way", 50, [&answers](bool ok) { answers.push_back(ok); });
    std::vector<AchievementState> loaded;
    // Requested before any frame has run since the two reports, yet the list must include them.
    // With the scripted "old" that makes three, and the one at 50 is listed as not completed.
    gs().LoadAchievements([&loaded](std::vector<AchievementState> list) { loaded = std::move(list); });
    Seconds(0.3);
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    ASSERT_EQ(loaded.size(), 3u);
    std::map<std::string, bool> completed;
    for (const auto& a : loaded) completed[a.id] = a.completed;
    EXPECT_EQ(completed, (std::map<std::string, bool>{{"first_race", true}, {"half_way", false}, {"old", true}}));
}

TEST_F(GameServicesTest, TheLeaderboardScreenPausesTheGameUntilClosed) {
    gs().settings().leaderboards["drift"] = LeaderboardScript{1200, 3, false, ScoreReply::Data};
    gs().settings().leaderboards["time"] = LeaderboardScript{};
    gs().settings().leaderboardScreenSeconds = -1;  // the viewer closes it by hand
    std::vector<OverlayStatus> statuses;
    auto record = [&statuses](OverlayStatus s) { statuses.push_back(s); };

    // An empty id asks for all boards. Signed out, the call answers within a frame and opens no
    // screen.
    gs().ShowLeaderboardUI("", record);
    Seconds(0.02);
    EXPECT_EQ(statuses, std::vector<OverlayStatus>{OverlayStatus::NotAuthorized}) << "signed out";
    EXPECT_FALSE(ServiceOverlay::Current().leaderboard.visible);

    SignedIn();
    gs().ShowLeaderboardUI("", record);
    // The pause takes hold inside the call, before any frame runs. Frames still step at time scale
    // 0, so the 30 s wait below really runs 1500 of them.
    EXPECT_EQ(Time::timeScale(), 0.f);
    EXPECT_EQ(pause->seen, std::vector<std::string>{"pause"});
    LeaderboardScreenState screen = ServiceOverlay::Current().leaderboard;
    ASSERT_TRUE(screen.visible);
    EXPECT_EQ(screen.title, "All leaderboards");
    ASSERT_EQ(screen.rows.size(), 2u);
    EXPECT_EQ(screen.rows[0].leaderboardId, "drift");
    EXPECT_EQ(screen.rows[0].value, 1200);
    EXPECT_EQ(screen.rows[1].rank, 0) << "no score on the time board";

    Seconds(30);
    EXPECT_EQ(statuses.size(), 1u) << "open until the viewer closes it";
    // The first press closes the screen at once, so a second has nothing to close and returns
    // false. The status callback still waits for the next frame.
    EXPECT_TRUE(ServiceOverlay::PressLeaderboardClose());
    EXPECT_FALSE(ServiceOverlay::PressLeaderboardClose());
    Seconds(0.02);
    EXPECT_EQ(statuses.back(), OverlayStatus::Valid);
    EXPECT_FALSE(FullScreenPause::active());
    EXPECT_EQ(Time::timeScale(), 1.f);
    EXPECT_EQ(pause->seen, (std::vector<std::string>{"pause", "resume"}));

    gs().settings().leaderboardScreenSeconds = 2;  // the scripted viewer closes it
    gs().ShowLeaderboardUI("drift", record);
    EXPECT_EQ(ServiceOverlay::Current().leaderboard.rows.size(), 1u);
    // 2 s is 100 frames, and two more let the close be reported. The third status follows
    // NotAuthorized and Valid from above.
    Seconds(2.04);
    EXPECT_EQ(statuses.size(), 3u);
    EXPECT_FALSE(FullScreenPause::active());
}
