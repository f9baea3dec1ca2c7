// The game-services object over the simulated platform services: sign-in, the stored account,
// the score loading and its limits, score submission, the leaderboard screen and achievements.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/save/SaveStore.h"
#include "foundation/Delegates.h"
#include "foundation/NetworkLimits.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "services/PlatformGameServices.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

/// A started game manager with the shipped content (twelve leaderboard ids), its debug log on,
/// fresh simulated services answering after 0.1 s, and the log's lines kept.
class PlatformGameServicesTest : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    std::vector<std::string> lines;
    Log::Sink previousSink;
    int loadingKey = 0;
    std::vector<std::string> loadingShown;  // texts of the overlay raised (hidden: "-")

    // Builds the same starting point every time it runs, because two tests also call TearDown and
    // SetUp by hand in mid-test. What outlives the manager or the test body's first half (the
    // static sign-in flag, the stored profile, the collected lines) is therefore cleared here.
    void SetUp() override {
        EngineFixture::SetUp();
        EngineSubsystems::Start({.physics = true});
        GameContent& content = GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        PlatformServices::ResetForTests();
        SocialManager::inited = false;
        // Frames are 0.02 s, so a delay of 0.1 s is about five of them. No answer arrives inside
        // the call that asked for it, and a test can look at the state in between.
        sim().settings().signInDelay = 0.1;
        sim().settings().callDelay = 0.1;
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content.NewSettings();
        gm->allSettings.gameSettings._debug = true;
        Frames(1);
        ASSERT_EQ(GameManager::Instance, gm);
        ASSERT_EQ(gm->leaderboardsId.size(), 12u);
        // A case of a table starts again from a device that never signed in.
        lines.clear();
        loadingShown.clear();
        SaveStore::Main().Delete(PlatformGameServices::kProfileKey);
        // The sink goes in after the manager's first frame, so `lines` holds what the test itself
        // causes and the counts of exact log lines start from zero.
        previousSink = Log::SetSink([this](LogLevel, const std::string& t) { lines.push_back(t); });
        Delegates::OnSomethingLoading.Subscribe(&loadingKey, [this](bool on, std::string text, std::string, float,
                                                                    bool, float) {
            loadingShown.push_back(on ? text : "-");
        });
    }
    // Both callbacks capture this fixture, so they are taken out first; whatever the later steps
    // log or raise can then no longer write into its vectors.
    void TearDown() override {
        Delegates::OnSomethingLoading.Unsubscribe(&loadingKey);
        Log::SetSink(previousSink);
        GameContent::ResetState();
        EngineFixture::TearDown();
        PlatformServices::ResetForTests();
    }

    static SimulatedGameServices& sim() { return PlatformServices::simulatedGameServices(); }
    // Follows the manager's pointer on each call, so after a test replaces the services object
    // this gives the new one. The cast is unchecked and needs the manager to hold a
    // PlatformGameServices.
    PlatformGameServices& gs() { return static_cast<PlatformGameServices&>(*gm->social.gameServices); }
    static int Calls(const std::string& op) { return sim().calls().Count(op); }

    /// Lines of the game-services debug category holding `text` exactly.
    int Logged(const std::string& text) const {
        // A line matches as a whole, either bare or in the category's frame: Logged("X") counts
        // "X" and "##### GameServices => X #####", but not "X 2".
        const std::string debug = "##### GameServices => " + text + " #####";
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l == debug || l == text; }));
    }
    /// Frames until `done` holds, at most `seconds` of engine time; returns `done()`.
    template <class F>
    bool RunFor(float seconds, F done) {
        // One frame is 0.02 s, so 0.5 s allows 25 frames and 5 s allows 250. The condition is
        // tested before each frame, so the loop stops in the very state that first met it, and a
        // condition that already holds costs no frame.
        for (int i = 0; i < static_cast<int>(seconds / 0.02f) && !done(); ++i) Frames(1);
        return done();
    }
    // Starts the sign-in and steps until the manager reports it finished. True means finished, not
    // signed in: a failed sign-in sets the same flags. With shouldSyncServices left on, the wait
    // covers the score loading too.
    bool SignIn() {
        gm->social.Login(SocialMediaName::GameServices);
        return RunFor(5, [&] { return gm->social.isLoginFinished(SocialMediaName::GameServices); });
    }
    // Reads the profile back from the save store, so it shows what was written and not what the
    // services object has in memory. A failed load is reported through EXPECT, since ASSERT cannot
    // be used in a function that returns a value.
    static ServiceUserProfile StoredProfile() {
        ServiceUserProfile p;
        EXPECT_TRUE(SaveStore::Main().Load(PlatformGameServices::kProfileKey, p).ok());
        return p;
    }
    bool AllFlags() {
        return gs().isLoginCallFinished && gs().isScoresCallFinished && gs().isAchievementsCallFinished &&
               gs().isFriendsCallFinished;
    }
};

// Each way a sign-in ends leaves every finished flag set, so the waiting login routine ends.
TEST_F(PlatformGameServicesTest, SignInEndsWithEveryFlagSetWhateverTheOutcome) {
    struct Case {
        const char* name;
        SignInOutcome outcome;
        bool localUserMissing;
        bool signedIn;
        const char* logged;
    };
    // The third row parts the two results: the authentication succeeds and the player counts as
    // signed in, yet there is no user to read, so no profile is stored.
    const Case cases[] = {
        {"success", SignInOutcome::Succeeds, false, true, "OnLoggedIn() CALISTI"},
        {"failure", SignInOutcome::Fails, false, false, "OnLoginFailed() CALISTI"},
        {"no local user", SignInOutcome::Succeeds, true, true, "HATA: LOCAL USER BULUNAMADI"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // gtest has already run SetUp once, so the pair starts with TearDown and ends with a live
        // fixture for gtest's own TearDown. Each row gets a new manager and an empty log, which is
        // why the line counts below can be 1 in every row.
        TearDown();
        SetUp();
        sim().settings().signIn = c.outcome;
        sim().settings().localUserMissing = c.localUserMissing;
        // Without the sync no scores are loaded, so the sign-in's answer alone decides when the
        // finished flags are set.
        gs().shouldSyncServices = false;
        gm->social.Login(SocialMediaName::GameServices);
        EXPECT_EQ(Logged("Android login cagirildi"), 1);
        EXPECT_FALSE(gs().isLoginFinished()) << "the answer comes later";
        ASSERT_TRUE(RunFor(2, [&] { return gs().isLoginFinished(); }));
        EXPECT_TRUE(AllFlags());
        EXPECT_EQ(gm->social.isGSLoggedIn(), c.signedIn);
        EXPECT_EQ(Logged(c.logged), 1);
        EXPECT_TRUE(gs().inited) << "the sign-in sets the services up";
        const bool stored = c.outcome == SignInOutcome::Succeeds && !c.localUserMissing;
        EXPECT_EQ(SaveStore::Main().Exists(PlatformGameServices::kProfileKey), stored);
        EXPECT_EQ(gs().profile.playerId, stored ? "sim-player-1" : "");
    }
}

TEST_F(PlatformGameServicesTest, SignedInAccountIsStoredWithEveryField) {
    gs().shouldSyncServices = false;
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(Logged("LOCAL USER GIRIS YAPTI: isim: Sim Player sim-player-1 simplayer simplayer@example.com"), 1);
    const ServiceUserProfile p = StoredProfile();
    EXPECT_EQ(p.playerId, "sim-player-1");
    EXPECT_EQ(p.username, "simplayer");
    EXPECT_EQ(p.displayName, "Sim Player");
    EXPECT_EQ(p.email, "simplayer@example.com");
    EXPECT_EQ(p.media, SocialMediaName::GameServices);
    EXPECT_EQ(gm->social.serviceProfile(SocialMediaName::Code).playerId, "sim-player-1");
    EXPECT_EQ(Calls("LoadScores"), 0) << "no score loading when the profile layer does not ask for it";
    EXPECT_TRUE(loadingShown.empty());

    // Signed in already: the signed-in steps run again at once, without a new authentication.
    const int auths = Calls("Authenticate");
    gm->social.Login(SocialMediaName::GameServices);
    EXPECT_TRUE(gs().isLoginFinished());
    EXPECT_EQ(Calls("Authenticate"), auths);
    EXPECT_EQ(Logged("OnLoggedIn() CALISTI"), 2);
}

// The stored account serves later sign-ins of the same player; another player's sign-in on the
// device replaces it.
TEST_F(PlatformGameServicesTest, StoredAccountIsKeptForTheSamePlayerAndRebuiltForAnother) {
    gs().shouldSyncServices = false;
    // The player id is that of the simulated account and the other texts differ, so a profile
    // rebuilt from the platform would show "Sim Player" where the kept one shows "Kept Name".
    ServiceUserProfile edited{"sim-player-1", "kept@example.com", "kept", "Kept Name", SocialMediaName::GameServices};
    ASSERT_TRUE(SaveStore::Main().Save(PlatformGameServices::kProfileKey, edited).ok());
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(gs().profile.displayName, "Kept Name");
    EXPECT_EQ(StoredProfile().email, "kept@example.com");

    // The sign-out has to come first: a Login while signed in does not authenticate again, so the
    // changed player would go unnoticed.
    gm->social.Logout(SocialMediaName::GameServices);
    EXPECT_FALSE(gm->IsGsLoggedIn());
    sim().settings().playerId = "sim-player-2";
    sim().settings().displayName = "Second Player";
    ASSERT_TRUE(SignIn());
    EXPECT_EQ(gs().profile.playerId, "sim-player-2");
    EXPECT_EQ(gs().profile.displayName, "Second Player");
    EXPECT_EQ(StoredProfile().playerId, "sim-player-2");
    // The e-mail setting was not changed for the second player, so finding the platform's address
    // here in place of the edited one shows that the whole profile was rebuilt and not just its
    // id.
    EXPECT_EQ(StoredProfile().email, "simplayer@example.com");
}

TEST_F(PlatformGameServicesTest, ScoresOfEveryLeaderboardLoadAfterSignIn) {
    // Half of the twelve boards get a script, and two of those hold a score worth keeping. The
    // others cover a zero, a player without a score, a reply without data and an error.
    sim().settings().leaderboards["lb_ForestCircuit_drift"] = LeaderboardScript{5000, 3};
    sim().settings().leaderboards["lb_QuarryRing_time"] = LeaderboardScript{65000, 1, true};
    sim().settings().leaderboards["lb_FrozenLake_drift"] = LeaderboardScript{0, 1};  // a score of 0
    sim().settings().leaderboards["lb_CanyonRoute_drift"] = LeaderboardScript{std::nullopt};  // no score yet
    sim().settings().leaderboards["lb_GlacierPass_drift"] = LeaderboardScript{700, 1, false, ScoreReply::NoData};
    sim().settings().leaderboards["lb_HarbourSprint_drift"] = LeaderboardScript{800, 1, false, ScoreReply::Error};
    gm->social.Login(SocialMediaName::GameServices);
    // RunFor stops at the frame in which the sign-in answered. The score replies need another 0.1
    // s, so this is the window in which the login part is finished and the whole is not.
    ASSERT_TRUE(RunFor(0.5f, [&] { return gs().isLoginCallFinished; }));
    EXPECT_FALSE(gs().isScoresCallFinished) << "the scores are still loading";
    EXPECT_FALSE(gm->social.isLoginFinished(SocialMediaName::GameServices));
    EXPECT_EQ(loadingShown, std::vector<std::string>{"Syncing your account...Please wait.."});
    ASSERT_TRUE(RunFor(1, [&] { return gs().isLoginFinished(); }));

    EXPECT_EQ(gs().loadedScores, 12) << "every id answered, failures and empty replies included";
    EXPECT_EQ(gs().playerLeaderScores,
              (std::map<std::string, int64_t>{{"lb_ForestCircuit_drift", 5000}, {"lb_QuarryRing_time", 65000}}));
    ASSERT_EQ(Calls("LoadScores"), 12);
    EXPECT_EQ(Calls("Initialize"), 1);
    EXPECT_TRUE(sim().isActivated());
    EXPECT_EQ(sim().calls().Last("SetDebugLogEnabled")->args, std::vector<std::string>{"false"});
    const CallRecord* last = sim().calls().Last("LoadScores");
    EXPECT_EQ(last->args, (std::vector<std::string>{gm->leaderboardsId.back(), "playerCentered", "1", "social", "allTime"}));
    EXPECT_EQ(Logged("GetPlayerAllScores() CAGIRILDI"), 1);
    EXPECT_EQ(Logged("GetPlayerScore (lb_ForestCircuit_drift)"), 1);
    EXPECT_EQ(Logged("GetPlayerScore() cevap, data bos"), 1);
    // Seven is the one scripted error plus the six boards without a script, which come back as
    // invalid too. The reply without data is logged by the line above instead.
    EXPECT_EQ(Logged("GetPlayerScore() cevap, status: InternalError Valid:False"), 7);
    EXPECT_EQ(Logged("##### Status: Success KULLANICININ SKORU GELDI, leaderboardId: lb_ForestCircuit_drift 5000 #####"), 1);
}

// One reply at a time: only a valid, successful reply with a ranked score above 0 is kept.
TEST_F(PlatformGameServicesTest, ScoreReplyIsKeptOnlyWithARankAndAValueAboveZero) {
    struct Case {
        const char* name;
        bool valid;
        ResponseStatus status;
        std::optional<LeaderboardScore> score;
        bool kept;
    };
    // Each refused row below differs from this kept score's row in a single point, so a failing
    // row names the very check that let it through.
    const LeaderboardScore good{"lb", "p", 4200, 7, "4200"};
    LeaderboardScore rank0 = good, value0 = good;
    rank0.rank = 0;
    value0.value = 0;
    const Case cases[] = {
        {"ranked score", true, ResponseStatus::Success, good, true},
        {"rank 0", true, ResponseStatus::Success, rank0, false},
        {"score 0", true, ResponseStatus::Success, value0, false},
        {"no player score", true, ResponseStatus::Success, std::nullopt, false},
        {"not valid", false, ResponseStatus::Success, good, false},
        {"stale", true, ResponseStatus::SuccessWithStale, good, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        gs().playerLeaderScores.clear();
        gs().loadedScores = 0;
        LeaderboardScoreData reply;
        reply.leaderboardId = "lb";
        reply.valid = c.valid;
        reply.status = c.status;
        reply.playerScore = c.score;
        gs().OnLeaderboardScoreLoaded(reply);
        EXPECT_EQ(gs().playerLeaderScores.count("lb"), c.kept ? 1u : 0u);
        EXPECT_EQ(gs().loadedScores, 1);
    }
    // A replaced score: the latest reply wins.
    gs().OnLeaderboardScoreLoaded(LeaderboardScoreData{"lb", true, ResponseStatus::Success, good, {}});
    LeaderboardScore better = good;
    // 3900 is lower than the stored 4200, so the check below would fail if the handler kept the
    // larger value instead of overwriting.
    better.value = 3900;
    gs().OnLeaderboardScoreLoaded(LeaderboardScoreData{"lb", true, ResponseStatus::Success, better, {}});
    EXPECT_EQ(gs().playerLeaderScores.at("lb"), 3900);
}

// With nothing to ask no reply could end the loading: it ends with the sign-in itself.
TEST_F(PlatformGameServicesTest, ScoreLoadingWithoutIdsEndsAtOnce) {
    // An empty list and a list of two blank ids must act alike: blanks are not asked for, so
    // waiting for two replies would run to the time limit.
    const std::vector<std::vector<std::string>> idLists = {{}, {"", ""}};
    for (const auto& ids : idLists) {
        SCOPED_TRACE(ids.size());
        gm->leaderboardsId = ids;
        // The second pass uses the services object of the first, whose flags are already set; they
        // are lowered so that the check sees this pass set them.
        gs().isScoresCallFinished = false;
        gs().isLoginCallFinished = false;
        // The first pass signs in through the platform. By the second the player is signed in, so
        // the signed-in step is called directly and must finish the loading before it returns.
        if (!gm->IsGsLoggedIn()) {
            gm->social.Login(SocialMediaName::GameServices);
            ASSERT_TRUE(RunFor(1, [&] { return gs().isLoginCallFinished; }));
        } else {
            gs().OnLoggedIn();
        }
        EXPECT_TRUE(gs().isScoresCallFinished) << "finished in the step that signed in";
        EXPECT_EQ(Calls("LoadScores"), 0);
    }
}

// A services call that never answers ends at its limit: the login routine is never left waiting.
TEST_F(PlatformGameServicesTest, WaitsThatNeverAnswerEndAtTheirLimits) {
    // One of the twelve boards stays silent, so the count stops at 11 and the time limit has to
    // end the loading.
    sim().settings().leaderboards["lb_QuarryRing_drift"] = LeaderboardScript{4000, 1, false, ScoreReply::NeverAnswers};
    sim().settings().leaderboards["lb_ForestCircuit_drift"] = LeaderboardScript{5000, 1};
    gm->social.Login(SocialMediaName::GameServices);
    ASSERT_TRUE(RunFor(0.5f, [&] { return gs().isLoginCallFinished; }));
    const float limit = NetworkLimits::kScoreLoadingSeconds;
    // The limit is bracketed: still loading half a second before it, finished within the second
    // that follows. The margin on both sides leaves room for the frame steps.
    EXPECT_FALSE(RunFor(limit - 0.5f, [&] { return gs().isScoresCallFinished; })) << "ended before its limit";
    EXPECT_TRUE(RunFor(1, [&] { return gs().isScoresCallFinished; }));
    EXPECT_EQ(gs().loadedScores, 11);
    EXPECT_EQ(gs().playerLeaderScores.at("lb_ForestCircuit_drift"), 5000) << "the replies that came are kept";

    // The sign-in itself.
    TearDown();
    // The first half left the player signed in, and a Login would then not authenticate at all.
    // The fresh setup gives the second half a signed-out device.
    SetUp();
    sim().settings().signIn = SignInOutcome::NeverAnswers;
    gm->social.Login(SocialMediaName::GameServices);
    EXPECT_FALSE(RunFor(NetworkLimits::kServicesSignInSeconds - 0.5f, [&] { return gs().isLoginFinished(); }));
    EXPECT_TRUE(RunFor(1, [&] { return gs().isLoginFinished(); }));
    EXPECT_TRUE(AllFlags());
    EXPECT_FALSE(gm->IsGsLoggedIn());
    EXPECT_EQ(Logged("OnLoginFailed() CALISTI"), 1);
}

TEST_F(PlatformGameServicesTest, LoginWithTheOtherMediumDoesNothing) {
    gm->social.Login(SocialMediaName::Code);
    // Twenty frames are 0.4 s, four times the simulated delay, so an authentication started by
    // this Login would be recorded and answered by now.
    Frames(20);
    EXPECT_EQ(Calls("Authenticate"), 0);
    EXPECT_EQ(Calls("AuthenticatePrompt"), 0);
    EXPECT_TRUE(gm->social.isLoginFinished(SocialMediaName::Code));
    EXPECT_FALSE(gm->social.isLoginFinished(SocialMediaName::GameServices));
    EXPECT_FALSE(gm->social.isLoggedIn(SocialMediaName::Code));
}

// A second sign-in while a score submission's authentication runs is refused with its line.
TEST_F(PlatformGameServicesTest, SignInIsRefusedWhileAnotherAuthenticationRuns) {
    // Submitting while signed out starts the silent authentication. No frame runs before the Login
    // below, so that authentication is still open when the sign-in is refused.
    gs().SubmitScore(100, "lb_ForestCircuit_drift", false);
    ASSERT_TRUE(gs().isAuthenticating);
    gm->social.Login(SocialMediaName::GameServices);
    EXPECT_EQ(Logged("ZATEN GAME SERViSLERE GiRiŞ YAPiLiYOR"), 1);
    EXPECT_EQ(Calls("Authenticate"), 0);
}

TEST_F(PlatformGameServicesTest, ScoresNotAboveZeroOrWithoutABoardAreNeverSent) {
    const std::pair<int64_t, const char*> cases[] = {{0, "lb_ForestCircuit_drift"}, {-5, "lb_ForestCircuit_drift"},
                                                     {500, ""}};
    // Signed out comes first because the sign-in of the second pass stays in force. While signed
    // out the refusal has to come before the silent sign-in, or AuthenticateSilently would be
    // counted.
    for (bool signedIn : {false, true}) {
        if (signedIn) ASSERT_TRUE(SignIn());
        for (const auto& [score, id] : cases) gs().SubmitScore(score, id, true);
        Frames(30);
        EXPECT_EQ(Calls("ReportScore"), 0);
        EXPECT_EQ(Calls("AuthenticateSilently"), 0);
        EXPECT_FALSE(gs().isAuthenticating);
    }
}

// Signed out, a score signs in silently first and is reported only when that worked.
TEST_F(PlatformGameServicesTest, SignedOutSubmissionSignsInSilentlyFirst) {
    // The failing case runs first because success leaves the player signed in, and a signed-in
    // submission skips the silent sign-in under test.
    for (SignInOutcome silent : {SignInOutcome::Fails, SignInOutcome::Succeeds}) {
        const bool ok = silent == SignInOutcome::Succeeds;
        SCOPED_TRACE(ok);
        sim().settings().silentSignIn = silent;
        gs().SubmitScore(61250, "lb_ForestCircuit_time", true);
        EXPECT_TRUE(gs().isAuthenticating);
        // This score arrives while the first one's sign-in is open and is dropped, not queued:
        // after the loop the one reported score is 61250, not 60000.
        gs().SubmitScore(60000, "lb_ForestCircuit_time", true);
        EXPECT_EQ(Logged("auth yapiliyor, skor gonderilmicek"), ok ? 2 : 1) << "dropped while authenticating";
        EXPECT_EQ(Calls("ReportScore"), 0) << "nothing before the sign-in answers";
        ASSERT_TRUE(RunFor(1, [&] { return !gs().isAuthenticating; }));
        EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("GİRİŞ YAPABİLDİK Mİ SONUC: ") + (ok ? "True" : "False")), 1);
        // The flag falls when the sign-in answers; the extra frames give a report, wanted or not,
        // time to show up in the record.
        Frames(20);
        EXPECT_EQ(Calls("ReportScore"), ok ? 1 : 0);
        EXPECT_EQ(gm->IsGsLoggedIn(), ok);
    }
    EXPECT_EQ(sim().calls().Last("ReportScore")->args, (std::vector<std::string>{"61250", "lb_ForestCircuit_time"}));
    EXPECT_EQ(Logged("LIDER TABLOSU SKOR GONDERILDI: lb_ForestCircuit_time => 61250"), 1);
    EXPECT_EQ(Calls("LoadScores"), 0) << "the silent path does not reload the player's score";
    EXPECT_EQ(sim().settings().leaderboards["lb_ForestCircuit_time"].score, 61250);
}

TEST_F(PlatformGameServicesTest, SignedInSubmissionReportsAndReloadsWhenAsked) {
    gs().shouldSyncServices = false;
    ASSERT_TRUE(SignIn());
    gs().SubmitScore(7300, "lb_ForestCircuit_drift", true);
    gs().SubmitScore(7100, "lb_QuarryRing_drift", false);
    EXPECT_EQ(Calls("AuthenticateSilently"), 0);
    // The score loading after sign-in was switched off, so the map has no entry for this board
    // yet: the 7300 must have come back from the platform through the reload.
    ASSERT_TRUE(RunFor(1, [&] { return gs().playerLeaderScores.count("lb_ForestCircuit_drift") > 0; }));
    EXPECT_EQ(gs().playerLeaderScores.at("lb_ForestCircuit_drift"), 7300);
    EXPECT_EQ(Calls("ReportScore"), 2);
    EXPECT_EQ(Calls("LoadScores"), 1) << "only the submission that asked reloads";
    EXPECT_EQ(Logged("LIDER TABLOSU SKOR GONDERILDI: lb_QuarryRing_drift => 7100"), 1);
}

// The leaderboard screen through the game manager: signed out it signs in with the prompt
// first; a failed sign-in hands the caller the internal-error status.
TEST_F(PlatformGameServicesTest, LeaderboardScreenSignsInFirstWhenNeeded) {
    std::vector<OverlayStatus> got;
    sim().settings().signIn = SignInOutcome::Fails;
    gs().LoginAndShowLeaderboard("lb_FrozenLake_time", [&](OverlayStatus s) { got.push_back(s); });
    EXPECT_TRUE(gs().isAuthenticating);
    ASSERT_TRUE(RunFor(1, [&] { return !got.empty(); }));
    EXPECT_EQ(got, std::vector<OverlayStatus>{OverlayStatus::InternalError});
    EXPECT_EQ(static_cast<int>(got[0]), -2);
    EXPECT_EQ(sim().calls().Last("AuthenticatePrompt")->args[0], "canPromptAlways");
    EXPECT_EQ(Calls("ShowLeaderboardUI"), 0);
    EXPECT_FALSE(gs().isAuthenticating);

    sim().settings().signIn = SignInOutcome::Succeeds;
    gm->ShowLeaderboard("lb_FrozenLake_time");
    ASSERT_TRUE(RunFor(1, [&] { return sim().leaderboardScreen().visible; }));
    EXPECT_EQ(sim().leaderboardScreen().leaderboardId, "lb_FrozenLake_time");
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("GİRİŞ YAPABİLDİK Mİ SONUC: Success")), 1);
    ASSERT_TRUE(sim().CloseLeaderboardUI());
    Frames(2);

    // Signed in: straight to the screen; an empty id from the game manager does nothing.
    gm->ShowLeaderboard("");
    EXPECT_EQ(Calls("ShowLeaderboardUI"), 1);
    gs().LoginAndShowLeaderboard("lb_GlacierPass_time", [&](OverlayStatus s) { got.push_back(s); });
    EXPECT_EQ(std::count(lines.begin(), lines.end(), std::string("GİRİŞ YAPILMIŞ LEADERBOARD AÇALIM lb_GlacierPass_time")), 1);
    // One prompt belongs to the failed sign-in and one to the successful one; opening the screen
    // while signed in adds none.
    EXPECT_EQ(Calls("AuthenticatePrompt"), 2);
    ASSERT_TRUE(sim().CloseLeaderboardUI());
    // `got` still holds the failure from the first part, so two entries mean one new answer, which
    // the caller has once the screen is closed.
    ASSERT_TRUE(RunFor(1, [&] { return got.size() == 2; }));
    EXPECT_EQ(got[1], OverlayStatus::Valid);
}

TEST_F(PlatformGameServicesTest, AchievementEmailAndSignOut) {
    gs().shouldSyncServices = false;
    ASSERT_TRUE(SignIn());
    // The report reaches the platform inside this call, as a progress of 100 written with six
    // decimals. Its answer takes the simulated delay, hence the wait for the
    // OnAchievementCompleted line further down.
    gm->CompleteAchievement("ach_first_event", true);
    ASSERT_EQ(Calls("ReportProgress"), 1);
    EXPECT_EQ(sim().calls().Last("ReportProgress")->args, (std::vector<std::string>{"ach_first_event", "100.000000"}));
    EXPECT_EQ(Logged("CompleteAchievement(ach_first_event)"), 1);
    ASSERT_TRUE(RunFor(1, [&] { return Logged("OnAchievementCompleted ( True )") == 1; }));
    EXPECT_TRUE(sim().settings().achievements.at("ach_first_event"));

    // The known address is emptied and the flag raised by hand, so that both can be seen to change
    // inside the one call, with no frame between.
    gs().profile.email.clear();
    gs().isTryLoadingMail = true;
    gs().TryGetEmail();
    EXPECT_EQ(gs().profile.email, "simplayer@example.com");
    EXPECT_FALSE(gs().isTryLoadingMail);
    sim().settings().email.clear();
    gs().TryGetEmail();
    EXPECT_EQ(Logged("TryGetEmail() E-POSTA ADRESI CEKILEMEDI"), 1);
    EXPECT_EQ(gs().profile.email, "simplayer@example.com") << "an empty address leaves the known one";

    gm->LogoutService(SocialMediaName::GameServices);
    EXPECT_FALSE(gm->IsServiceLoggedIn());
    EXPECT_EQ(Calls("SignOut"), 1);
    gm->LogoutService(SocialMediaName::GameServices);
    EXPECT_EQ(Calls("SignOut"), 1) << "signed out already: nothing to do";
}

// Answers that arrive after the services object was replaced touch nothing.
TEST_F(PlatformGameServicesTest, AnswersAfterTheObjectIsGoneAreDropped) {
    gs().Login();
    gs().SubmitScore(10, "lb_ForestCircuit_drift", false);
    // The assignment destroys the old services object while its calls are unanswered, as no frame
    // has run yet. From here gs() gives the new object, whose flag must stay down through fifty
    // frames, ten times the simulated delay.
    gm->social.gameServices = std::make_unique<PlatformGameServices>();
    Frames(50);
    EXPECT_EQ(Logged("OnLoggedIn() CALISTI"), 0);
    EXPECT_FALSE(gs().isLoginCallFinished);
}

}  // namespace
