// The sign-in screens through the whole login chain: the simulated game services sign the
// player in, and the profile logs in to a loopback game server over real HTTP. The profile
// window turns from the guest to the user window, the sign-in buttons rest while the login
// runs, and the options' switch turns on only when the services have answered.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "frontend/GameServicesSwitch.h"
#include "frontend/UserProfileMainUI.h"
#include "tests/frontend/ServicesFixture.h"
#include "tests/support/LoopbackGameServer.h"

namespace {
class SignInFlowTest : public ServicesFixture {
protected:
    LoopbackGameServer server;

    void SetUp() override {
        ServicesFixture::SetUp();
        HttpClient::InstallEngineHook();
        HttpClient::SetBaseUrl(server.baseUrl());
        gm->allSettings.gameSettings.serverSignature = server.signingKey();
    }
    void TearDown() override {
        HttpClient::Main().CancelAll();  // no kept-alive connection holds the server's stop
        server.Stop();
        ServicesFixture::TearDown();
        HttpClient::SetBaseUrl("");
    }
    UserProfileMainUI* screen() { return profile->gameObject()->GetComponent<UserProfileMainUI>(); }
    GameServicesSwitch* Switch() { return Part<GameServicesSwitch>(options->gameObject(), "GameServicesSwitch"); }
    /// Frames, sleeping a little for the server, until `done` holds or `seconds` of wall time
    /// have passed; whether it holds.
    template <class F>
    bool Until(F done, double seconds) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
};
}  // namespace

TEST_F(SignInFlowTest, SigningInAsAGuestShowsTheUserWindowOnceTheServerHasLoggedTheProfileIn) {
    Show(profile);
    GameObject* guest = screen()->guestInfoWindow;
    GameObject* user = screen()->userInfoWindow;
    ASSERT_TRUE(guest->activeSelf());
    Button* signIn = Part<Button>(guest, "SignInButton");
    ASSERT_TRUE(signIn->isEnabled());

    Click(guest, "SignInButton");
    EXPECT_TRUE(gm->loginInProgress);
    Frames(1);
    EXPECT_FALSE(signIn->isEnabled()) << "resting while the login runs";
    ASSERT_TRUE(Until([&] { return user->activeSelf(); }, 10)) << "the user window never showed";
    EXPECT_FALSE(guest->activeSelf());
    EXPECT_NE(gm->profile->client_id, 0);
    EXPECT_EQ(server.RequestsTo("/Profile/user_login.php").size(), 1u);
    EXPECT_TRUE(Until([&] { return !gm->loginInProgress; }, 10));
    Frames(1);
    EXPECT_FALSE(Find(user, "UserSignInButton")->activeInHierarchy()) << "signed in: the user's sign-in button hides";
    EXPECT_TRUE(Find(user, "SignOutButton")->activeInHierarchy());
}

TEST_F(SignInFlowTest, AServerThatRefusesTheLoginLeavesTheGuestWindowAndFreesTheButton) {
    server.ScriptReply("/Profile/user_login.php", LoopbackReply::Status500(), -1);
    Show(profile);
    GameObject* guest = screen()->guestInfoWindow;
    Click(guest, "SignInButton");
    ASSERT_TRUE(Until([&] { return !gm->loginInProgress; }, 10)) << "the login never ended";
    Frames(1);
    EXPECT_TRUE(guest->activeSelf());
    EXPECT_FALSE(screen()->userInfoWindow->activeSelf());
    EXPECT_EQ(gm->profile->client_id, 0);
    EXPECT_TRUE(Part<Button>(guest, "SignInButton")->isEnabled());
}

TEST_F(SignInFlowTest, SwitchTurnedOnSignsInAndShowsOnOnlyWhenTheServicesHaveAnswered) {
    struct Case {
        SignInOutcome outcome;
        bool on;
    };
    for (const Case c : {Case{SignInOutcome::Fails, false}, Case{SignInOutcome::Succeeds, true}}) {
        SCOPED_TRACE(c.on);
        services().settings().signIn = c.outcome;
        Show(options);
        ASSERT_FALSE(Switch()->active);
        Switch()->OnClick();
        EXPECT_TRUE(gm->loginInProgress);
        EXPECT_FALSE(Switch()->active) << "waits for the services";
        ASSERT_TRUE(Until([&] { return !gm->loginInProgress; }, 10));
        EXPECT_EQ(Switch()->active, c.on);
        EXPECT_EQ(services().IsAuthenticated(), c.on);
    }
}
