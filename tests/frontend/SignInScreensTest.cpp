// The sign-in pieces of the menu: the options' game-services switch, the sign-in and sign-out
// buttons, the profile window's choice between the user and the guest window, and the button
// that opens every leaderboard at the services, over the simulated game services.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "foundation/SocialMediaName.h"
#include "frontend/GameServicesSwitch.h"
#include "frontend/LoginButton.h"
#include "frontend/LogoutButton.h"
#include "frontend/UserProfileMainUI.h"
#include "tests/frontend/ServicesFixture.h"

namespace {
/// Records the sign-in events with what the services said at that moment.
struct ServiceEvents {
    struct Seen {
        SocialMediaName media;
        bool isLoggedIn;
        bool servicesSignedIn;  // the services' own state when the event arrived
    };
    std::vector<Seen> seen;
    // Subscribes under the recorder's own address, and the handler keeps that address, so the
    // object must stay where it was created. It records only what is raised after its
    // construction, so tests create it just before the action they watch.
    ServiceEvents() {
        Delegates::OnServiceLoggedIn.Subscribe(this, [this](SocialMediaName m, bool in) {
            // The services are asked inside the handler because their state can change right after
            // the event, as it does at a sign-out.
            seen.push_back({m, in, PlatformServices::gameServices().IsAuthenticated()});
        });
    }
    // The delegate outlives this local object, so without the removal a later event would call a
    // handler whose recorder is gone.
    ~ServiceEvents() { Delegates::OnServiceLoggedIn.Unsubscribe(this); }
};

// Keeps the game time of each login announcement, so a test can measure how long after a click it
// came as well as what it said.
struct LoggedInEvents {
    std::vector<std::pair<double, bool>> seen;  // game time, argument
    LoggedInEvents() {
        Delegates::OnLoggedIn.Subscribe(this, [this](bool in) { seen.emplace_back(Time::time(), in); });
    }
    ~LoggedInEvents() { Delegates::OnLoggedIn.Unsubscribe(this); }
};

class SignInScreensTest : public ServicesFixture {
protected:
    // Looked up again on every call. The search includes inactive objects, so the switch is found
    // while the options are closed too.
    GameServicesSwitch* Switch() { return Part<GameServicesSwitch>(options->gameObject(), "GameServicesSwitch"); }
    /// The options window opened (its switch is enabled with it).
    void OpenOptions() {
        Show(options);
        ASSERT_NE(Switch(), nullptr);
    }
};
}  // namespace

TEST_F(SignInScreensTest, SwitchMirrorsTheServicesEachTimeItIsShown) {
    OpenOptions();
    EXPECT_FALSE(Switch()->active) << "signed out";
    // Closed before the sign-in, so the switch cannot have followed the event and must read the
    // services' state when it opens.
    options->gameObject()->SetActive(false);
    SignInServices();
    OpenOptions();
    EXPECT_TRUE(Switch()->active) << "signed in while the options were closed";
}

TEST_F(SignInScreensTest, SwitchTurnedOffWhileSignedInShowsOffAtOnceThenSignsOut) {
    SignInServices();
    OpenOptions();
    ASSERT_TRUE(Switch()->active);
    // Created after the sign-in, so the one event expected below is the switch's own.
    ServiceEvents events;
    Switch()->OnClick();
    // Checked without letting a frame pass, so the event, the switch's new look and the sign-out
    // all have to happen within the click.
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_EQ(events.seen[0].media, SocialMediaName::GameServices);
    EXPECT_FALSE(events.seen[0].isLoggedIn);
    EXPECT_TRUE(events.seen[0].servicesSignedIn) << "the event comes before the sign-out";
    EXPECT_FALSE(Switch()->active) << "shown off at once";
    EXPECT_FALSE(services().IsAuthenticated()) << "then signed out";
    EXPECT_EQ(services().calls().Count("SignOut"), 1);
    // Ten more frames, 0.2 s, leave room for a late answer that might turn the switch back on.
    Frames(10);
    EXPECT_FALSE(Switch()->active);
}

TEST_F(SignInScreensTest, SwitchFollowsTheGameServicesEventOnlyWhileShown) {
    OpenOptions();
    struct Case {
        SocialMediaName media;
        bool isLoggedIn;
        bool expected;
    };
    // Each row starts from the state the row before left. Both Code rows carry the opposite of the
    // switch's current state, so following the wrong medium would show at once.
    const Case cases[] = {
        {SocialMediaName::GameServices, true, true},
        {SocialMediaName::Code, false, true},  // another medium: ignored
        {SocialMediaName::GameServices, false, false},
        {SocialMediaName::Code, true, false},
        {SocialMediaName::GameServices, true, true},
    };
    for (const Case& c : cases) {
        // Raised by hand while the services stay signed out, so the switch must take the event's
        // argument and not ask the services.
        Delegates::OnServiceLoggedIn.Raise(c.media, c.isLoggedIn);
        EXPECT_EQ(Switch()->active, c.expected) << static_cast<int>(c.media) << " " << c.isLoggedIn;
    }
    // Closed, the switch no longer listens.
    GameServicesSwitch* sw = Switch();
    options->gameObject()->SetActive(false);
    Delegates::OnServiceLoggedIn.Raise(SocialMediaName::GameServices, false);
    // The last row left the switch on, so its staying on means that the event saying off was not
    // heard.
    EXPECT_TRUE(sw->active);
}

TEST_F(SignInScreensTest, GameServicesLoginButtonOpenedWhileSignedInHidesItselfAndSavesTheOptions) {
    SignInServices();
    gm->options.steeringSens = 0.77f;
    Show(profile);  // a guest: the guest window with its sign-in button
    GameObject* button = Find(profile, "SignInButton");
    ASSERT_NE(button, nullptr);
    // The two choices have different sources: the window goes by the profile's client id, still 0
    // here, while the button goes by the services, which are signed in.
    EXPECT_TRUE(Find(profile, "GuestInfoWindow")->activeSelf());
    EXPECT_FALSE(button->activeSelf()) << "hidden";
    // Saved: the stored options hold the change made before the button showed.
    gm->options.steeringSens = 0.1f;
    // Loading replaces the 0.1 just put in memory, so a 0.77 afterwards can only come from the
    // stored options.
    gm->GetLocalOptions();
    EXPECT_FLOAT_EQ(gm->options.steeringSens, 0.77f);
}

TEST_F(SignInScreensTest, LoginButtonStaysWhenSignedOutOrForAnotherMedium) {
    gm->options.steeringSens = 0.77f;
    Show(profile);
    EXPECT_TRUE(Find(profile, "SignInButton")->activeInHierarchy()) << "signed out: shown";
    gm->options.steeringSens = 0.1f;
    // Loading brings back what was last stored. If opening the button had saved the options, 0.77
    // would return here.
    gm->GetLocalOptions();
    EXPECT_NE(gm->options.steeringSens, 0.77f) << "nothing saved";

    SignInServices();
    GameObject* go = GameObject::Create("CodeLogin");
    // Kept inactive while it is put together, so that the login button is first enabled with its
    // medium already set to Code. Added to an active object, it would be enabled before that
    // assignment.
    go->SetActive(false);
    go->AddComponent<Button>();
    go->AddComponent<LoginButton>()->service = SocialMediaName::Code;
    go->SetActive(true);
    EXPECT_TRUE(go->activeSelf()) << "another medium never hides";
}

TEST_F(SignInScreensTest, EveryLoginButtonIsDisabledWhileALoginRuns) {
    Show(profile);
    // A button outside the menu, which shows that the running login reaches login buttons wherever
    // they are and not just the one in the profile window.
    GameObject* second = GameObject::Create("SecondLogin");
    auto* secondButton = second->AddComponent<Button>();
    second->AddComponent<LoginButton>();
    Frames(1);
    Button* guestButton = Part<Button>(profile->gameObject(), "SignInButton");
    ASSERT_NE(guestButton, nullptr);
    // The order true, false, true checks that the buttons are disabled, come back, and can be
    // disabled again.
    for (bool running : {true, false, true}) {
        gm->loginInProgress = running;
        // The buttons take over the flag when a frame runs, not when it is set.
        Frames(1);
        EXPECT_EQ(guestButton->isEnabled(), !running) << running;
        EXPECT_EQ(secondButton->isEnabled(), !running) << running;
    }
}

TEST_F(SignInScreensTest, SignOutSignsOutAtOnceAndAnnouncesItHalfASecondAfterTheLastClick) {
    SignInServices();
    // A client id other than 0 makes the profile open its user window, which holds the sign-out
    // button.
    gm->profile->client_id = 42;
    Show(profile);
    ASSERT_TRUE(Find(profile, "SignOutButton")->activeInHierarchy());
    LoggedInEvents events;
    const double clicked = Time::time();
    Click(profile->gameObject(), "SignOutButton");
    EXPECT_FALSE(services().IsAuthenticated()) << "signed out at once";
    Seconds(0.3f);
    // A second click replaces the pending announcement.
    const double again = Time::time();
    Click(profile->gameObject(), "SignOutButton");
    Seconds(0.4f);
    EXPECT_TRUE(events.seen.empty()) << "0.7 s after the first click, 0.4 s after the second";
    Seconds(0.2f);
    ASSERT_EQ(events.seen.size(), 1u);
    EXPECT_FALSE(events.seen[0].second);
    // The announcement comes on a whole frame, so it may be up to one step of 0.02 s late; the
    // 0.021 allows for that and a little rounding.
    EXPECT_NEAR(events.seen[0].first - again, LogoutButton::kDecideDelay, 0.021);
    // 0.3 s between the clicks plus the half second gives about 0.8 s, so a value above 0.75 rules
    // out a delay counted from the first click.
    EXPECT_GT(events.seen[0].first - clicked, 0.75);
    // If the second click had added an announcement instead of replacing the pending one, the
    // extra one would have arrived by now.
    Seconds(1);
    EXPECT_EQ(events.seen.size(), 1u);
}

TEST_F(SignInScreensTest, ProfileWithoutClientIdShowsTheGuestWindowAndALoginShowsTheUserWindow) {
    gm->profile->display_name = "Player 1234";
    ASSERT_EQ(gm->profile->client_id, 0);
    Show(profile);
    GameObject* user = Part<UserProfileMainUI>(profile->gameObject(), "ProfileWindow")->userInfoWindow;
    GameObject* guest = Part<UserProfileMainUI>(profile->gameObject(), "ProfileWindow")->guestInfoWindow;
    EXPECT_FALSE(user->activeSelf());
    EXPECT_TRUE(guest->activeSelf());
    EXPECT_EQ(Text(guest, "DisplayName"), "Player 1234") << "the name at the window's first frame";

    // The profile-server login sets the client id and announces it.
    gm->profile->client_id = 7;
    // Raise runs its handlers at once, so the windows must have changed places before another
    // frame passes.
    Delegates::OnLoggedIn.Raise(true);
    EXPECT_TRUE(user->activeSelf());
    EXPECT_FALSE(guest->activeSelf());
    // The window's choice is immediate, but its name label is read only after a frame.
    Frames(1);
    EXPECT_EQ(Text(user, "DisplayName"), "Player 1234");

    // The sign-out's announcement decides again; the client id still names the user.
    Delegates::OnLoggedIn.Raise(false);
    EXPECT_TRUE(user->activeSelf());
    gm->profile->client_id = 0;
    Delegates::OnLoggedIn.Raise(false);
    EXPECT_TRUE(guest->activeSelf());
    EXPECT_FALSE(user->activeSelf());

    // Closed, the screen does not follow the event; it decides when it opens again.
    profile->gameObject()->SetActive(false);
    gm->profile->client_id = 9;
    Delegates::OnLoggedIn.Raise(true);
    // The new client id calls for the user window, yet the guest window stays, since the closed
    // screen did not hear the event.
    EXPECT_TRUE(guest->activeSelf());
    Show(profile);
    EXPECT_TRUE(user->activeSelf());
    EXPECT_FALSE(guest->activeSelf());
}

namespace {
/// Records the loading overlay's event: (isLoading, text, alpha, autoHide, hideDelay).
struct OverlayEvents {
    struct Seen {
        bool loading;
        std::string text, replacement;
        float alpha;
        bool autoHide;
        float hideDelay;
    };
    std::vector<Seen> seen;
    OverlayEvents() {
        Delegates::OnSomethingLoading.Subscribe(
            this, [this](bool loading, std::string text, std::string rep, float alpha, bool autoHide, float delay) {
                seen.push_back({loading, text, rep, alpha, autoHide, delay});
            });
    }
    ~OverlayEvents() { Delegates::OnSomethingLoading.Unsubscribe(this); }
};
}  // namespace

TEST_F(SignInScreensTest, AllLeaderboardsOpensTheServicesScreenUnderTheOverlayAndFreesTheButtonWhenItCloses) {
    SignInServices();
    services().settings().leaderboardScreenSeconds = 1;
    Show(profile);
    Button* all = Part<Button>(profile->gameObject(), "AllLeaderboardsButton");
    OverlayEvents overlay;
    Click(profile->gameObject(), "AllLeaderboardsButton");
    ASSERT_FALSE(overlay.seen.empty());
    // This refers to an element of the vector, which a further event could move in memory, so its
    // fields are all read before more frames run.
    const OverlayEvents::Seen& up = overlay.seen[0];
    EXPECT_TRUE(up.loading);
    EXPECT_EQ(up.text, "Connecting to Play Games Services...");
    EXPECT_EQ(up.replacement, "");
    EXPECT_FLOAT_EQ(up.alpha, 0.92f);
    EXPECT_TRUE(up.autoHide);
    EXPECT_FLOAT_EQ(up.hideDelay, 5.0f);
    EXPECT_FALSE(all->isEnabled());
    // Waits at most 50 frames, about 1 s, and the assertion after it turns a screen that never
    // came into a failure.
    for (int i = 0; i < 50 && !services().leaderboardScreen().visible; ++i) Frames(1);
    ASSERT_TRUE(services().leaderboardScreen().visible);
    EXPECT_EQ(services().leaderboardScreen().leaderboardId, "") << "every leaderboard";
    // The viewer closes the screen: the button is back and the overlay down.
    ASSERT_TRUE(services().CloseLeaderboardUI());
    Frames(3);
    EXPECT_TRUE(all->isEnabled());
    // Later events are allowed; what matters is that the second one lowers the overlay that the
    // first one raised.
    ASSERT_GE(overlay.seen.size(), 2u);
    EXPECT_FALSE(overlay.seen[1].loading);
    EXPECT_EQ(overlay.seen[1].text, "");
    EXPECT_FLOAT_EQ(overlay.seen[1].alpha, 1.0f);
}

TEST_F(SignInScreensTest, AllLeaderboardsButtonComesBackAfterFourSecondsWhenTheServicesNeverAnswer) {
    // With no answer ever coming, nothing but the button's own time limit can free it and lower
    // the overlay.
    services().settings().signIn = SignInOutcome::NeverAnswers;
    Show(profile);
    Button* all = Part<Button>(profile->gameObject(), "AllLeaderboardsButton");
    OverlayEvents overlay;
    Click(profile->gameObject(), "AllLeaderboardsButton");
    EXPECT_FALSE(all->isEnabled());
    // 3.9 s and then 0.2 s more put the two readings at 3.9 and 4.1 s, on either side of the
    // four-second limit.
    Seconds(3.9f);
    EXPECT_FALSE(all->isEnabled()) << "still waiting";
    ASSERT_EQ(overlay.seen.size(), 1u);
    Seconds(0.2f);
    EXPECT_TRUE(all->isEnabled());
    ASSERT_EQ(overlay.seen.size(), 2u);
    EXPECT_FALSE(overlay.seen[1].loading);

    // The fallback of a button destroyed meanwhile touches nothing and still lowers the overlay.
    Show(profile);
    Click(profile->gameObject(), "AllLeaderboardsButton");
    // Destroyed while its fallback is still pending, so the fallback runs with no button left to
    // enable.
    Object::Destroy(all->gameObject());
    Seconds(4.2f);
    // The first click gave two events, and this one adds another raising and another lowering: 2 +
    // 2 = 4.
    EXPECT_EQ(overlay.seen.size(), 4u);
    EXPECT_FALSE(overlay.seen.back().loading);
}
