// The login chain against the loopback game server: services sign-in, the profile-server login
// with its gates, the read sync of a first login, and every way a reply can fail.
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedGameServices.h"
#include "foundation/Custom.h"
#include "tests/foundation/LogCapture.h"
#include "tests/profile/RemoteFixture.h"
#include "tests/support/SelfSignedCertificate.h"
#include "tests/support/TempDirectory.h"

namespace {

using ojson = nlohmann::ordered_json;

// The tests first set profile fields or script a reply, then run gm's login to its end and compare
// three sides: the requests the server received, the profile, and the overlay's recorded calls.
class UserBaseLoginTest : public RemoteFixture {};

TEST_F(UserBaseLoginTest, FirstLoginOfAFreshProfileTakesTheServersProfileAndReadsItsCopy) {
    gm->profile->last_sync = 777;  // kept over the server's value
    int loggedIn = 0, loginActions = 0, syncActions = 0;
    // A failure adds 100, so the expected 1 means exactly one success and no failure; one of each
    // would give 101.
    Delegates::OnLoggedIn.Subscribe(this, [&](bool ok) { loggedIn += ok ? 1 : 100; });
    const std::string device = gm->profile->device_id;

    ASSERT_TRUE(LoginAndWait([&] { ++loginActions; }, [&] { ++syncActions; }));
    // The login can end while its read is still under way, so the sync action is waited for
    // separately.
    ASSERT_TRUE(RunUntil([&] { return syncActions > 0; }));
    // The handler holds references to locals of this test and must be gone before they are.
    Delegates::OnLoggedIn.Unsubscribe(this);

    const auto logins = server->RequestsTo(kLogin);
    ASSERT_EQ(logins.size(), 1u);
    EXPECT_TRUE(logins[0].tokenValid);
    const ojson& sent = logins[0].data;
    // ordered_json keeps the members in the order they were sent, so this comparison pins their
    // order as well as their names.
    std::vector<std::string> members;
    for (auto it = sent.begin(); it != sent.end(); ++it) members.push_back(it.key());
    EXPECT_EQ(members, (std::vector<std::string>{"client_id", "gs_id", "device_id", "service_profile", "source", "v",
                                                 "bundle"}));
    // A client_id of 0 marks a profile the server has not numbered yet; the reply then brings
    // 1001.
    EXPECT_EQ(sent["client_id"], 0);
    EXPECT_EQ(sent["gs_id"], "");
    EXPECT_EQ(sent["device_id"], device);
    EXPECT_EQ(sent["service_profile"]["playerId"], kPlayer);
    EXPECT_EQ(sent["service_profile"]["username"], kUserName);
    // The pair in braces becomes a JSON object, so media is expected as an object with one member
    // and not as a plain number.
    EXPECT_EQ(sent["service_profile"]["media"], ojson({{"value__", 0}}));
    EXPECT_EQ(sent["source"], "GameServices");
    EXPECT_EQ(sent["v"], gm->appVersion());
    EXPECT_EQ(sent["bundle"], gm->bundle());

    EXPECT_EQ(gm->profile->client_id, 1001);
    EXPECT_EQ(gm->profile->gs_id, kPlayer);
    EXPECT_EQ(gm->profile->gs_username, kUserName);
    EXPECT_EQ(gm->profile->last_sync, 777);
    // StoredProfile() looks at the saved record, which shows that the login reached the disk and
    // not just memory.
    EXPECT_EQ(StoredProfile().client_id, 1001) << "\"Profil\" written";
    EXPECT_EQ(StoredProfile().last_sync, 777);
    EXPECT_EQ(loggedIn, 1);
    EXPECT_EQ(loginActions, 1);
    EXPECT_EQ(syncActions, 1);
    const auto syncs = server->RequestsTo(kSync);
    ASSERT_EQ(syncs.size(), 1u) << "a read sync follows the first login";
    EXPECT_EQ(syncs[0].data["s"], "Read");
    EXPECT_FALSE(gm->loginInProgress);

    // The overlay: connecting (auto-hide after 20 s), processing (stays), hidden by the sync.
    ASSERT_GE(overlay.size(), 3u);
    EXPECT_TRUE(overlay[0].show);
    EXPECT_EQ(overlay[0].text, "Connecting to server...");
    EXPECT_FLOAT_EQ(overlay[0].alpha, 0.9f);
    EXPECT_TRUE(overlay[0].autoHide);
    EXPECT_FLOAT_EQ(overlay[0].delay, 20.0f);
    EXPECT_EQ(overlay[1].text, "Processing...Please wait...");
    EXPECT_FALSE(overlay[1].autoHide);
    EXPECT_FALSE(overlay.back().show);
    EXPECT_EQ(overlay.back().text, "");
    EXPECT_FLOAT_EQ(overlay.back().alpha, 1.0f);
    EXPECT_TRUE(overlay.back().autoHide);
    EXPECT_FLOAT_EQ(overlay.back().delay, 5.0f);
}

TEST_F(UserBaseLoginTest, ReturningPlayerLogsInAgainWithoutARead) {
    FirstLogin();
    // One second past the limit of 60, so the login is let through. RecentUploadSendsNothing uses
    // 30 and is stopped.
    gm->profile->last_sync = Custom::UtcTimestampNow() - 61;  // the last upload is old enough
    int syncActions = 0;
    ASSERT_TRUE(LoginAndWait({}, [&] { ++syncActions; }));
    // Extra frames give a read that was wrongly started time to reach the server before the
    // requests are counted.
    RunFor(0.2);

    const auto logins = server->RequestsTo(kLogin);
    // The first request comes from FirstLogin(); index 1 is the login under test.
    ASSERT_EQ(logins.size(), 2u);
    EXPECT_EQ(logins[1].data["client_id"], 1001);
    EXPECT_EQ(logins[1].data["gs_id"], kPlayer);
    EXPECT_EQ(server->RequestsTo(kSync).size(), 1u) << "only the first login reads the copy";
    EXPECT_EQ(syncActions, 0);
    EXPECT_EQ(gm->profile->client_id, 1001);
    EXPECT_TRUE(OverlayHidden());
}

TEST_F(UserBaseLoginTest, AReplyProfileWithoutClientIdLeavesTheProfileAlone) {
    FirstLogin();
    gm->profile->last_sync = Custom::UtcTimestampNow() - 61;
    // A copy by value, because gm->profile is the live object that the login could change.
    const UserProfile before = *gm->profile;
    // The client_id of 0 makes the login ignore the whole reply profile, so the name "Other" must
    // not get through either.
    server->ScriptReply(kLogin, LoopbackReply::WithData({{"profile", {{"client_id", 0}, {"display_name", "Other"}}}}));
    ASSERT_TRUE(LoginAndWait());
    RunFor(0.2);
    EXPECT_EQ(gm->profile->display_name, before.display_name);
    EXPECT_EQ(gm->profile->client_id, 1001);
    EXPECT_EQ(server->RequestsTo(kSync).size(), 1u);
    EXPECT_TRUE(OverlayHidden());
}

// Every reply the login drops: nothing changes, the chain ends with the overlay hidden, and only
// a lost connection or an error code with a message shows anything.
TEST_F(UserBaseLoginTest, FailedRepliesEndTheLoginAndChangeNothing) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        std::string shown;  // the top message's text; empty: none
    };
    const std::vector<Case> cases = {
        {"wrong token", LoopbackReply::WrongToken(), ""},
        {"uppercase token", LoopbackReply::UppercaseToken(), ""},
        {"garbage", LoopbackReply::Garbage(), ""},
        {"HTTP 500", LoopbackReply::Status500(), ""},
        {"empty body", LoopbackReply::EmptyBody(), ""},
        {"a JSON array", LoopbackReply::WithBody("[1, 2]"), ""},
        {"user not found", LoopbackReply::ErrorCode("KULLANICI_BULUNAMADI"), "user_not_found_msg"},
        {"token wrong", LoopbackReply::ErrorCode("TOKEN_HATALI"), ""},
        {"late reply", LoopbackReply::Delay(1500), "Please check your internet connection."},
        {"never answers", LoopbackReply::NoAnswer(), "Please check your internet connection."},
    };
    // Shorter than the 1500 ms of the late reply, so that case and the one without an answer both
    // run into the limit. It also keeps the loop short.
    gm->loginLimits.loginRoutine = 1.0f;  // 50 frames
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops replies left from the case before, so the one scripted next is what this login
        // gets.
        server->ClearScripts();
        server->ScriptReply(kLogin, c.reply);
        // The message and the overlay's record outlive a login; without clearing them a silent
        // case would be judged by what the previous one showed.
        top->Hide();
        overlay.clear();
        // The server keeps its list of requests over all cases, so each case checks for an
        // increase of one instead of a total.
        const size_t before = server->RequestsTo(kLogin).size();

        ASSERT_TRUE(LoginAndWait());
        EXPECT_EQ(top->shownText(), c.shown);
        // The type is checked only when a text is expected, as the silent cases show no message.
        if (!c.shown.empty()) EXPECT_EQ(top->shownType(), TopMsgType::Error);
        RunFor(c.reply.kind == LoopbackReply::Kind::Delay ? 2.0 : 0.1);  // a late reply changes nothing

        EXPECT_EQ(server->RequestsTo(kLogin).size(), before + 1);
        EXPECT_EQ(gm->profile->client_id, 0);
        EXPECT_EQ(StoredProfile().client_id, 0);
        EXPECT_TRUE(server->RequestsTo(kSync).empty());
        EXPECT_FALSE(gm->loginInProgress);
        EXPECT_TRUE(OverlayHidden());
    }
}

TEST_F(UserBaseLoginTest, ServerThatIsGoneShowsTheConnectionError) {
    // Stopped before the login begins, so no connection can be made. The player sees the same text
    // as when a reply takes too long.
    server->Stop();
    ASSERT_TRUE(LoginAndWait());
    EXPECT_EQ(top->shownText(), "Please check your internet connection.");
    EXPECT_EQ(gm->profile->client_id, 0);
    EXPECT_FALSE(gm->loginInProgress);
}

TEST_F(UserBaseLoginTest, ServicesSignInThatFailsOrNeverAnswersAbortsTheLogin) {
    for (SignInOutcome outcome : {SignInOutcome::Fails, SignInOutcome::NeverAnswers}) {
        SCOPED_TRACE(outcome == SignInOutcome::Fails ? "fails" : "never answers");
        PlatformServices::simulatedGameServices().settings().signIn = outcome;
        // Matters for the outcome that never answers: the login waits this long before it gives
        // up, and the check below expects at least that 1 s.
        gm->loginLimits.servicesSignIn = 1.0f;
        std::vector<bool> answers;
        Delegates::OnServiceLoggedIn.Subscribe(this, [&](SocialMediaName, bool ok) { answers.push_back(ok); });
        overlay.clear();
        gm->gameServices()->isLoginCallFinished = false;  // a new attempt: its answer is still to come
        // Read from the engine's clock, since the frames driven by LoginAndWait are what move the
        // wait forward.
        const float started = Time::realtimeSinceStartup();
        ASSERT_TRUE(LoginAndWait());
        if (outcome == SignInOutcome::NeverAnswers)
            EXPECT_GE(Time::realtimeSinceStartup() - started, 1.0f) << "the sign-in is given its limit";
        Delegates::OnServiceLoggedIn.Unsubscribe(this);
        // The loop that follows would pass on an empty list, so at least one answer has to be seen
        // first.
        EXPECT_FALSE(answers.empty());
        for (bool ok : answers) EXPECT_FALSE(ok);
        EXPECT_TRUE(gm->gameServices()->isLoginCallFinished) << "the services login is aborted";
        // The profile-server login comes after the services sign-in, so without the sign-in no
        // request may leave at all.
        EXPECT_TRUE(server->Requests().empty());
        EXPECT_TRUE(OverlayHidden());
    }
}

TEST_F(UserBaseLoginTest, RecentUploadSendsNothing) {
    FirstLogin();
    // 30 s is less than 60 s, so the login ends before it sends anything.
    gm->profile->last_sync = Custom::UtcTimestampNow() - 30;  // serverSyncTime is 60
    overlay.clear();
    LogCapture log;
    ASSERT_TRUE(LoginAndWait());
    // The one request is that of FirstLogin() above.
    EXPECT_EQ(server->RequestsTo(kLogin).size(), 1u);
    EXPECT_TRUE(OverlayHidden());
    EXPECT_EQ(log.Count("##### ServerLogin => sunucuya baglanmayacagiz, sync suresi dolmadi. #####"), 1);
}

TEST_F(UserBaseLoginTest, ProfileOfAnotherServicesAccountStopsTheLogin) {
    struct Case {
        std::string storedUser;
        std::string shown;
    };
    // With a stored user name the message tells the player which account to use; with an empty one
    // there is no name to show and the login stops silently.
    for (const Case& c : {Case{"oldfan", "You must login as oldfan or reset you profile."}, Case{"", ""}}) {
        SCOPED_TRACE(c.storedUser);
        // Differs from the id of the simulated player who signs in, and this mismatch is what
        // stops the login.
        gm->profile->gs_id = "someone-else";
        gm->profile->gs_username = c.storedUser;
        top->Hide();
        overlay.clear();
        ASSERT_TRUE(LoginAndWait());
        EXPECT_TRUE(server->Requests().empty());
        EXPECT_EQ(top->shownText(), c.shown);
        EXPECT_EQ(gm->profile->gs_id, "someone-else");
        EXPECT_TRUE(OverlayHidden());
    }
}

TEST_F(UserBaseLoginTest, LoginWhileOneRunsIsIgnored) {
    int actions = 0;
    gm->Login(SocialMediaName::GameServices, [&] { ++actions; });
    // Adds 100 if it ever runs, so an accepted second login would give 101 instead of 1.
    gm->Login(SocialMediaName::GameServices, [&] { actions += 100; });
    // LoginAndWait() would start a login of its own, so this test waits for the end of the running
    // one directly.
    ASSERT_TRUE(RunUntil([&] { return !gm->loginInProgress && OverlayHidden(); }));
    RunFor(0.2);
    EXPECT_EQ(actions, 1);
    EXPECT_EQ(server->RequestsTo(kLogin).size(), 1u);
    EXPECT_EQ(PlatformServices::simulatedGameServices().calls().Count("Authenticate"), 1);
}

TEST_F(UserBaseLoginTest, WithoutAKeyNothingIsSentAndTheLogSaysSoOnce) {
    gm->allSettings.gameSettings.serverSignature.clear();
    LogCapture log;
    ASSERT_TRUE(LoginAndWait());
    // The second attempt is there for the log check: both are held back, but only the first may
    // write the line.
    ASSERT_TRUE(LoginAndWait());
    EXPECT_TRUE(server->Requests().empty());
    EXPECT_EQ(log.Count("no signing key is set: requests to the game server are not sent (ServerLogin)"), 1);
    EXPECT_FALSE(gm->loginInProgress);
}

TEST_F(UserBaseLoginTest, TheKeyIsNeverLogged) {
    LogCapture log;
    FirstLogin();
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Write));
    // The rejected reply takes the login code through its failure path, so the lines written there
    // are searched for the key too.
    server->ScriptReply(kSync, LoopbackReply::WrongToken());
    ASSERT_TRUE(SyncAndWait(ServerSyncType::Read));
    // Without any captured line the loop would pass without checking anything.
    ASSERT_FALSE(log.lines.empty());
    for (const auto& line : log.lines) EXPECT_EQ(line.text.find(server->signingKey()), std::string::npos) << line.text;
}

class UserBaseLoginTlsTest : public RemoteFixture {
protected:
    void SetUp() override {
        cert = SelfSignedCertificate::Generate(certDir.path());
        LoopbackGameServer::Options options;
        options.tls = true;
        options.certFile = cert.certFile;
        options.keyFile = cert.keyFile;
        // Created before the base SetUp runs, so that the fixture is set up with the TLS server.
        server = std::make_unique<LoopbackGameServer>(options);
        RemoteFixture::SetUp();
        // No known authority vouches for a self-signed certificate, so the client is given that
        // certificate itself as its CA file.
        HttpClient::Main().SetCaFile(cert.certFile);
    }
    // Holds the certificate and key files and must last as long as the server and the client may
    // read them.
    TempDirectory certDir;
    SelfSignedCertificate cert;
};

TEST_F(UserBaseLoginTlsTest, LoginAndReadOverHttps) {
    // Makes sure the login below really goes over TLS and does not pass over plain http.
    ASSERT_EQ(server->baseUrl().rfind("https://", 0), 0u);
    FirstLogin();
    EXPECT_EQ(gm->profile->client_id, 1001);
    EXPECT_EQ(server->RequestsTo(kSync).size(), 1u);
}

}  // namespace
