// The services' desktop overlay drawn with widgets: it follows what the simulators show, its
// buttons act as the viewer through the UI, and it covers the game's own widgets.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/platform/FullScreenPause.h"
#include "engine/platform/ServiceOverlayView.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchRouter.h"
#include "tests/engine/platform/PlatformFixture.h"

namespace {

using V = std::vector<std::string>;

// Puts a game button underneath the overlay, so that gameClicks tells whether a touch got through
// to the game or was held back by what the overlay shows.
class ServiceOverlayViewTest : public PlatformFixture {
protected:
    void SetUp() override {
        // This has to come first: it resets the engine, and a reset undoes the Install below.
        PlatformFixture::SetUp();
        ScreenRoot::SetScreenSize(1920, 1080);
        ServiceOverlayView::Install();
        // The game's own UI: a big button in the middle of the screen.
        GameObject* root = GameObject::Create("Game UI");
        root->AddComponent<ScreenRoot>();
        root->AddComponent<TouchRouter>();
        GameObject* panel = GameObject::Create("Panel", root->transform());
        panel->AddComponent<Panel>();
        GameObject* go = GameObject::Create("Play", panel->transform());
        Sprite* s = go->AddComponent<Sprite>();
        s->SetDimensions(600, 400);
        go->AddComponent<HitBox>();
        // Comes after the size is set and the HitBox added, so that the touch area can match the
        // 600 by 400 sprite.
        s->ResizeCollider();
        BoundCall::Add(go->AddComponent<Button>()->onClick, BoundCall([this] { ++gameClicks; }));
    }
    /// A finger taps a screen point (pixels from the bottom-left), handled in the next frame.
    void TapAt(Vector2 screen) {
        // Both events carry the same finger id and are queued before the single step, so one frame
        // sees a complete tap.
        TouchRouter::QueueEvent({7, TouchEvent::Phase::Began, screen, false});
        TouchRouter::QueueEvent({7, TouchEvent::Phase::Ended, screen, false});
        Seconds(0.02);
    }
    // Takes the position from the widget itself, so the tests keep working when the layout moves.
    void TapButton(Button* b) { TapAt(ScreenRoot::WorldToScreen(b->transform()->position())); }
    // The centre of the 1920 by 1080 screen, where the game's button lies.
    void TapGameButton() { TapAt({960, 540}); }

    /// Shows a loaded rewarded video of `seconds` that the viewer never closes, skippable after 2 s.
    void ShowRewarded(double seconds) {
        // The script is filled in before LoadAd. With no load delay, a single frame is enough for
        // the video to be ready.
        AdScript& script = PlatformServices::simulatedAds().settings().rewarded;
        script.loadDelay = 0;
        script.videoSeconds = seconds;
        script.skippableAfter = 2;
        script.viewer = ViewerAction::NeverClose;
        rv = PlatformServices::ads().RewardedVideo();
        rv->onOpened.Subscribe(&events, [this] { events.push_back("opening"); });
        rv->onRewarded.Subscribe(&events, [this](AdReward r) { events.push_back("rewarded " + r.type); });
        rv->onDismissed.Subscribe(&events, [this] { events.push_back("closed"); });
        rv->LoadAd(AdLoadOptions{}, "unit-rv");
        Seconds(0.02);
        ASSERT_TRUE(rv->IsLoaded());
        EXPECT_EQ(ServiceOverlayView::instance(), nullptr) << "nothing built while nothing shows";
        rv->Show();
        // Gives the view two frames to be built and to pick up the ad, so 0.04 s of the video have
        // already played when this returns.
        Seconds(0.04);
    }
    ServiceOverlayView* View() {
        ServiceOverlayView* v = ServiceOverlayView::instance();
        EXPECT_NE(v, nullptr);
        return v;
    }

    // Held by the fixture so that the video outlives ShowRewarded while the test goes on stepping
    // frames.
    std::shared_ptr<RewardVideo> rv;
    V events;
    int gameClicks = 0;
};

TEST_F(ServiceOverlayViewTest, RewardedVideoCountsDownAndItsSkipButtonWorksOnlyOnceSkippable) {
    ShowRewarded(5);
    ServiceOverlayView* v = View();
    ASSERT_TRUE(v->gameObject()->activeInHierarchy());
    EXPECT_TRUE(v->adScreen()->activeInHierarchy());
    EXPECT_FALSE(v->banner()->activeInHierarchy());
    EXPECT_FALSE(v->leaderboardScreen()->activeInHierarchy());
    EXPECT_EQ(v->adTitle()->text(), "Ad network - Rewarded video");
    EXPECT_EQ(v->adUnit()->text(), "Ad unit: unit-rv");
    // The countdown rounds up: about 4.96 s are left, shown as 5.
    EXPECT_EQ(v->adCountdown()->text(), "Video ends in 5 s");
    EXPECT_EQ(v->adButtonLabel()->text(), "Skip");
    EXPECT_FALSE(v->adButton()->isEnabled()) << "not skippable for 2 s";

    // One tap lands on the disabled skip button and one where the game's button lies beneath the
    // ad. Neither may have an effect.
    TapButton(v->adButton());
    TapGameButton();
    Seconds(0.1);
    EXPECT_TRUE(FullScreenPause::active()) << "the disabled skip button does nothing";
    EXPECT_EQ(gameClicks, 0) << "the ad covers the game's widgets";

    // With the frames already run, about 2.18 s have played. That is past the 2 s skip point, and
    // the 2.82 s left show as 3.
    Seconds(2);
    EXPECT_EQ(v->adCountdown()->text(), "Video ends in 3 s");
    EXPECT_TRUE(v->adButton()->isEnabled());
    TapButton(v->adButton());
    Seconds(0.04);
    EXPECT_EQ(events, (V{"opening", "closed"})) << "skipped: no reward";
    EXPECT_FALSE(FullScreenPause::active());
    EXPECT_FALSE(v->gameObject()->activeSelf()) << "the overlay hides when nothing shows";
    // The view is hidden, not destroyed, so the same object serves the next thing to be shown.
    EXPECT_EQ(ServiceOverlayView::instance(), v);

    TapGameButton();
    EXPECT_EQ(gameClicks, 1) << "the game's widgets take touches again";
}

TEST_F(ServiceOverlayViewTest, AfterTheEndTheButtonClosesAndTheRewardCameFirst) {
    ShowRewarded(1);
    // About 1.04 s have now played of a 1 s video, so the countdown gives way to the end text and
    // the button changes from Skip to Close.
    Seconds(1);
    ServiceOverlayView* v = View();
    EXPECT_EQ(v->adCountdown()->text(), "Video complete");
    EXPECT_EQ(v->adButtonLabel()->text(), "Close");
    Seconds(3);
    EXPECT_TRUE(v->adScreen()->activeInHierarchy()) << "this viewer never closes it by itself";
    TapButton(v->adButton());
    Seconds(0.04);
    // The reward is reported when the video ends and the dismissal only after the tap, so their
    // order here is fixed.
    EXPECT_EQ(events, (V{"opening", "rewarded coins", "closed"}));
    EXPECT_FALSE(v->gameObject()->activeSelf());
}

TEST_F(ServiceOverlayViewTest, BannerStripAndLeaderboardScreenWithItsCloseButton) {
    auto banner = PlatformServices::ads().CreateBanner("banner-unit", BannerSize::Smart, BannerPlacement::Top);
    // Set after the banner is created but before LoadAd, which is soon enough for the load to use
    // it.
    PlatformServices::simulatedAds().settings().banner.loadDelay = 0;
    banner->LoadAd(AdLoadOptions{});
    Seconds(0.04);
    ServiceOverlayView* v = View();
    ASSERT_TRUE(v->banner()->activeInHierarchy());
    EXPECT_FALSE(v->adScreen()->activeInHierarchy());
    EXPECT_EQ(v->bannerLabel()->text(), "Test ad - banner-unit");
    // Positions count from the centre of the screen with y upwards, so the top edge is at 540 and
    // anything above 400 is near it.
    EXPECT_GT(v->banner()->transform()->position().y, 400.f) << "at the top of the 1080-unit screen";
    TapGameButton();
    EXPECT_EQ(gameClicks, 1) << "a banner covers only its strip";
    banner->Hide();
    Seconds(0.02);
    EXPECT_FALSE(v->gameObject()->activeSelf());

    SimulatedGameServices& gs = PlatformServices::simulatedGameServices();
    gs.settings().leaderboardScreenSeconds = -1;
    gs.settings().leaderboards["best_time"] = LeaderboardScript{83450, 2, true, ScoreReply::Data};
    gs.settings().leaderboards["drift"] = LeaderboardScript{};
    // Seven more boards make nine in total. The list has room for kMaxRows, and the "and 2 more"
    // expected below means that seven of the nine are shown.
    for (int i = 0; i < 7; ++i) gs.settings().leaderboards["track_" + std::to_string(i)] = LeaderboardScript{100 + i, 9};
    gs.Authenticate([](bool) {});
    Seconds(gs.settings().signInDelay + 0.04);
    std::optional<OverlayStatus> closed;
    PlatformServices::gameServices().ShowLeaderboardUI("", [&closed](OverlayStatus s) { closed = s; });
    Seconds(0.04);
    // This is still the view built for the banner; hiding it did not invalidate v.
    ASSERT_TRUE(v->leaderboardScreen()->activeInHierarchy());
    EXPECT_EQ(v->leaderboardTitle()->text(), "All leaderboards");
    EXPECT_EQ(v->rowName(0)->text(), "#2  best_time");
    EXPECT_EQ(v->rowScore(0)->text(), "83450");
    // A board without a score gets a dash in place of its rank, and "No score" in place of a
    // number.
    EXPECT_EQ(v->rowName(1)->text(), "-  drift");
    EXPECT_EQ(v->rowScore(1)->text(), "No score");
    EXPECT_TRUE(v->rowName(ServiceOverlayView::kMaxRows - 1)->gameObject()->activeInHierarchy());
    EXPECT_TRUE(v->moreRows()->gameObject()->activeInHierarchy());
    EXPECT_EQ(v->moreRows()->text(), "and 2 more");

    TapGameButton();
    EXPECT_EQ(gameClicks, 1) << "the leaderboard screen covers the game";
    TapButton(v->leaderboardClose());
    Seconds(0.04);
    // closed starts out empty, so this also fails if the callback never ran.
    EXPECT_EQ(closed, OverlayStatus::Valid);
    EXPECT_FALSE(FullScreenPause::active());
    EXPECT_FALSE(v->gameObject()->activeSelf());

    // One leaderboard: one row, no "more" line.
    PlatformServices::gameServices().ShowLeaderboardUI("drift", [](OverlayStatus) {});
    Seconds(0.04);
    EXPECT_EQ(v->leaderboardTitle()->text(), "drift");
    EXPECT_TRUE(v->rowName(0)->gameObject()->activeInHierarchy());
    // The rows and the "more" line were filled for nine boards a moment ago, so a shorter list has
    // to hide what it does not use.
    EXPECT_FALSE(v->rowName(1)->gameObject()->activeInHierarchy());
    EXPECT_FALSE(v->moreRows()->gameObject()->activeInHierarchy());
}

TEST_F(ServiceOverlayViewTest, TheOverlayOutlivesSceneLoadsAndAnEngineReset) {
    // The scene's setup function is empty, so an overlay still present after the load was carried
    // over and not built by the scene.
    SceneManager::Register("Next", -1, [](Scene&) {});
    ShowRewarded(5);
    ServiceOverlayView* v = View();
    SceneManager::LoadScene("Next");
    Seconds(0.04);
    // The same pointer, and not merely some view, shows that the overlay was kept and not rebuilt.
    EXPECT_EQ(ServiceOverlayView::instance(), v) << "kept across scene loads";
    EXPECT_TRUE(v->adScreen()->activeInHierarchy());

    // The reset takes away both the view and its installation. From here on v must not be used, so
    // the checks go through instance() alone.
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
    EXPECT_EQ(ServiceOverlayView::instance(), nullptr);
    Seconds(0.1);  // not installed any more: nothing is built
    EXPECT_EQ(ServiceOverlayView::instance(), nullptr);
}

}  // namespace
