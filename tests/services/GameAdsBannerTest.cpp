// The bottom banner and the manager's single-instance lifecycle, after a real start-up against
// the loopback game server, with the simulated ad network scripted.
#include <algorithm>
#include <string>
#include <vector>

#include "tests/services/GameAdsFixture.h"

namespace {

using Names = std::vector<std::string>;
using ojson = nlohmann::ordered_json;

class GameAdsBannerTest : public GameAdsFixture {
protected:
    // Starts up with a banner in the configuration and runs until it has loaded and shows.
    GameAds* StartWithBanner() {
        GameAds* ads = MakeAds();
        StartUp(*ads);
        EXPECT_TRUE(RunUntil([&] { return ads->bannerVisible; }));
        return ads;
    }
    static int Calls(const char* op) { return first().calls().Count(op); }
};

TEST_F(GameAdsBannerTest, HideAndShowFollowTheLoadedBannerAndRepeatsDoNothing) {
    AdsLog log;
    GameAds* ads = StartWithBanner();
    ASSERT_TRUE(ads->bannerVisible);
    const int shows = Calls("Banner.Show");
    EXPECT_EQ(shows, 1) << "a loaded banner is shown at once";

    ads->ShowBanner();  // already visible
    EXPECT_EQ(Calls("Banner.Show"), shows);

    GameAds::HideBanner();
    EXPECT_FALSE(ads->bannerVisible);
    EXPECT_FALSE(first().visibleBanner());
    EXPECT_EQ(Calls("Banner.Hide"), 1);
    EXPECT_EQ(log.Count("#### HIDE BANNER ####"), 1);
    GameAds::HideBanner();  // already hidden: the network is not asked again
    EXPECT_EQ(Calls("Banner.Hide"), 1);
    EXPECT_EQ(log.Count("#### HIDE BANNER ####"), 1);

    ads->ShowBanner();
    EXPECT_TRUE(ads->bannerVisible);
    EXPECT_EQ(Calls("Banner.Show"), shows + 1);
    ASSERT_TRUE(first().visibleBanner());

    // A request while one is loaded shows it again without a new banner.
    ads->RequestBanner();
    EXPECT_EQ(log.Count("#### REQUEST BANNER ZATEN VAR ####"), 1);
    EXPECT_EQ(Calls("CreateBanner"), 1);
    EXPECT_EQ(Calls("Banner.Show"), shows + 2);
}

TEST_F(GameAdsBannerTest, HideBeforeAnyLoadAndShowWhileRequestingDoNothing) {
    first().settings().banner.loadDelay = 1.0;
    GameAds* ads = MakeAds();
    StartUp(*ads);
    ASSERT_TRUE(ads->bannerRequesting);
    const int hides = GameAds::hideBannerCalls;
    GameAds::HideBanner();
    ads->ShowBanner();
    EXPECT_EQ(GameAds::hideBannerCalls, hides + 1);
    EXPECT_EQ(Calls("Banner.Hide") + Calls("Banner.Show"), 0);
    EXPECT_EQ(Calls("CreateBanner"), 1);
    EXPECT_TRUE(ads->bannerRequesting);
    EXPECT_FALSE(ads->bannerActive || ads->bannerVisible);

    // The banner still shows on whatever screen is up once it has loaded.
    ASSERT_TRUE(RunUntil([&] { return ads->bannerVisible; }));
    EXPECT_TRUE(first().visibleBanner());
}

TEST_F(GameAdsBannerTest, AFailedLoadLeavesNoBannerForTheRun) {
    first().settings().banner.fill = false;
    first().settings().banner.failMessage = "No fill";
    AdsLog log;
    GameAds* ads = MakeAds();
    StartUp(*ads);
    ASSERT_TRUE(RunUntil([&] { return log.Count("#### BANNER FAIL TO LOAD") > 0; }));
    EXPECT_EQ(std::count(log.lines.begin(), log.lines.end(), "#### BANNER FAIL TO LOAD"), 1);
    EXPECT_FALSE(ads->bannerActive || ads->bannerRequesting || ads->bannerVisible);
    ads->ShowBanner();
    GameAds::HideBanner();
    Frames(100);
    EXPECT_EQ(Calls("CreateBanner"), 1) << "nothing retries";
    EXPECT_EQ(Calls("Banner.Show") + Calls("Banner.Hide"), 0);
    EXPECT_FALSE(first().visibleBanner());
}

TEST_F(GameAdsBannerTest, ANewRequestDestroysTheEarlierBannerFirst) {
    first().settings().banner.loadDelay = 1.0;
    GameAds* ads = MakeAds();
    StartUp(*ads);
    ASSERT_EQ(Calls("CreateBanner"), 1);
    ads->RequestBanner();  // the first is still loading
    const auto ops = first().calls().operations();
    Names bannerOps;
    for (const auto& op : ops)
        if (op == "CreateBanner" || op.rfind("Banner.", 0) == 0) bannerOps.push_back(op);
    EXPECT_EQ(bannerOps, (Names{"CreateBanner", "Banner.LoadAd", "Banner.Destroy", "CreateBanner", "Banner.LoadAd"}));

    ASSERT_TRUE(RunUntil([&] { return ads->bannerVisible; }));
    Frames(60);
    EXPECT_EQ(Calls("Banner.Show"), 1) << "only the newer banner reports its load";
    EXPECT_EQ(ads->bannerView, first().visibleBanner());
}

TEST_F(GameAdsBannerTest, TestingModeAsksForTheSampleUnitAndDestroyAllowsANewBanner) {
    GameAds* ads = MakeAds();
    ads->isTesting = true;
    StartUp(*ads);
    ASSERT_TRUE(RunUntil([&] { return ads->bannerVisible; }));
    EXPECT_EQ(first().calls().Last("CreateBanner")->args[0], AdNetwork::SampleBannerUnit);
    EXPECT_EQ(ads->GetFirstNetworkRewardedUnit(GameAds::RewardedType::Arena), AdNetwork::SampleRewardedUnit);

    ads->DestroyBanner();
    EXPECT_FALSE(ads->bannerActive);
    EXPECT_FALSE(ads->bannerView);
    EXPECT_EQ(Calls("Banner.Destroy"), 1);
    EXPECT_FALSE(first().visibleBanner());
    ads->ShowBanner();  // nothing is loaded now
    EXPECT_EQ(Calls("CreateBanner"), 1);
    ads->RequestBanner();
    EXPECT_EQ(Calls("CreateBanner"), 2);
    ASSERT_TRUE(RunUntil([&] { return ads->bannerVisible; }));
}

TEST_F(GameAdsBannerTest, OneManagerSurvivesSceneLoadsAndASecondDestroysItself) {
    SceneManager::Register("Intro", 0, [](Scene&) { MakeAds()->Initialize(); });
    SceneManager::Register("Menu", 1, [](Scene&) {});
    server.ScriptReply(kAdList, LoopbackReply::Delay(150));
    SceneManager::LoadSceneImmediate("Intro");
    Ref<GameAds> ads(GameAds::Instance);
    ASSERT_TRUE(ads);
    EXPECT_TRUE(ads->isInitializing);

    // The menu loads while the configuration request is under way; the start-up carries on.
    ASSERT_TRUE(SceneManager::LoadScene("Menu"));
    Frames(2);
    ASSERT_TRUE(ads);
    EXPECT_EQ(GameAds::Instance, ads.get());
    ASSERT_TRUE(RunUntil([&] { return ads && ads->isInitialized; }));

    Ref<GameAds> second(MakeAds());
    second->Initialize();
    Frames(2);
    EXPECT_FALSE(second) << "a second manager destroys its object";
    EXPECT_EQ(GameAds::Instance, ads.get());
    EXPECT_EQ(server.RequestsTo(kAdList).size(), 1u);

    // The race's entry points act on the surviving manager: no interstitial is due yet, so
    // the race goes on at once; the rewarded video loads on the first network.
    int closed = 0, loaded = 0;
    EXPECT_FALSE(GameAds::ShowInterstitial(false, [&] { ++closed; }));
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(ads->AdCounter, 1);
    GameAds::RequestRewarded(GameAds::RewardedSlot::GameOver, [&](bool ready) { loaded += ready ? 10 : 1; });
    EXPECT_EQ(loaded, 0);
    ASSERT_TRUE(RunUntil([&] { return loaded > 0; }));
    EXPECT_EQ(loaded, 10);

    Object::DestroyImmediate(ads->gameObject());
    EXPECT_EQ(GameAds::Instance, nullptr);
    GameAds::HideBanner();  // without a manager it only counts
}

TEST_F(GameAdsBannerTest, AManagerDestroyedWhileWaitingHearsNothingLater) {
    for (bool duringBannerLoad : {false, true}) {
        SCOPED_TRACE(duringBannerLoad ? "during the banner load" : "during the wait for the network");
        SetUp();
        first().settings().startDelay = 0.5;
        first().settings().banner.loadDelay = 0.5;
        AdsLog log;
        Ref<GameAds> ads(MakeAds());
        ads->Initialize();
        ASSERT_TRUE(RunUntil([&] { return first().calls().Count(duringBannerLoad ? "Banner.LoadAd" : "Initialize") == 1; }));
        Object::DestroyImmediate(ads->gameObject());
        EXPECT_EQ(GameAds::Instance, nullptr);
        Frames(100);  // the network's answers arrive with nobody to hear them
        EXPECT_EQ(log.Count("ADS INITIALIZED"), duringBannerLoad ? 1 : 0);
        EXPECT_EQ(log.Count("### BANNER LOADED ###"), 0);
        TearDown();
    }
}

}  // namespace
