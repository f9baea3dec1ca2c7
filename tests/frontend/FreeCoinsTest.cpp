// The menu's free-coins button as the menu builds it, tapped for real, over a real advertising
// start-up against a loopback game server and the simulated networks: a video ready at the tap,
// one loaded on request, and none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TouchInputBridge.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/Delegates.h"
#include "frontend/FreeCoins.h"
#include "frontend/MenuManager.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "scenes/RewardsUIBuilder.h"
#include "scenes/UIKit.h"
#include "tests/race/ManagerFixture.h"
#include "tests/services/GameAdsFixture.h"
#include "tests/support/TempDirectory.h"

namespace {
using ojson = nlohmann::ordered_json;

class FreeCoinsTest : public GameAdsFixture {
protected:
    struct Overlay {
        bool on;
        std::string key;
        float alpha;
        float hideAfter;
        bool operator==(const Overlay&) const = default;
    };

    void SetUp() override {
        GameAdsFixture::SetUp();
        overlays.clear();
        SaveStore::SetMainDataDirectory(data.path());
        gm = CreateManagerWithShippedContent();
        top = GameObject::Create("TopMsg")->AddComponent<TopMsgUI>();
        GameObject::Create("Menu")->AddComponent<MenuManager>();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        TouchInputBridge::Install();
        GameObject* root = GameObject::Create("MenuUI");
        root->AddComponent<ScreenRoot>();
        root->AddComponent<TouchRouter>();
        RewardsUIBuilder::BuildMenu(UIKit{}, root, nullptr);
        Delegates::OnSomethingLoading.Subscribe(this, [this](bool on, std::string key, std::string, float alpha, bool,
                                                             float hide) { overlays.push_back({on, key, alpha, hide}); });
        for (AdScript* s : {&first().settings().rewarded, &video().settings().video}) {
            s->loadDelay = 0.3;
            s->videoSeconds = 0.3;
            s->skippableAfter = 0.1;
            s->closeDelay = 0.05;
        }
        video().settings().startDelay = 0;
        first().settings().startDelay = 0;
    }
    void TearDown() override {
        Delegates::ClearAll();
        GameContent::ResetState();
        GameAdsFixture::TearDown();
        SaveStore::SetMainDataDirectory(Device::dataPath());
    }
    // Advertising started with the free slot's list.
    GameAds* Started(ojson freeList) {
        server.SetAdConfig(ojson{{"free_rewarded", std::move(freeList)}});
        GameAds* ads = MakeAds();
        StartUp(*ads);
        EXPECT_TRUE(ads->isInitialized);
        return ads;
    }
    void Tap() {
        ASSERT_TRUE(TouchInputBridge::Tap(RewardsUIBuilder::kFreeCoinsButton));
        Frames(1);
    }
    int VideoShows() const {
        return first().calls().Count("Rewarded.Show") + video().calls().Count("Show");
    }

    TempDirectory data;
    GameManager* gm = nullptr;
    TopMsgUI* top = nullptr;
    std::vector<Overlay> overlays;
};
}  // namespace

// A video loaded before the tap plays at once, with no overlay; watched, the menu pays its coins.
TEST_F(FreeCoinsTest, ReadyVideoPlaysAtOnceAndPays) {
    GameAds* ads = Started(ojson::array({"videoads"}));
    ads->RewardedReadyNetwork = GameAds::VIDEO_NETWORK;
    ASSERT_TRUE(RunUntil([] { return GameAds::RewardedReady(GameAds::RewardedSlot::FreeCoins); }));
    const int money = gm->finance.money;
    Tap();
    EXPECT_EQ(video().calls().Count("Show"), 1);
    ASSERT_TRUE(RunUntil([&] { return gm->finance.money != money; }));
    EXPECT_EQ(gm->finance.money, money + MenuManager::money);
    for (const Overlay& o : overlays) EXPECT_FALSE(o.on) << "raised '" << o.key << "'";
}

// No video at the tap: the overlay asks for patience while one is requested, then the video
// plays and pays.
TEST_F(FreeCoinsTest, VideoLoadedOnRequestPlaysAfterThePleaseWait) {
    Started(ojson::array({"admob"}));
    ASSERT_FALSE(GameAds::RewardedReady(GameAds::RewardedSlot::FreeCoins));
    const int money = gm->finance.money;
    Tap();
    ASSERT_FALSE(overlays.empty());
    EXPECT_EQ(overlays.front(), (Overlay{true, "Loading rewarded ad...", 0.93f, 3.0f}));
    EXPECT_EQ(VideoShows(), 0) << "nothing to show before the load";
    ASSERT_TRUE(RunUntil([&] { return VideoShows() > 0; }));
    ASSERT_EQ(overlays.size(), 2u);
    EXPECT_EQ(overlays[1], (Overlay{true, "Please wait...", 0.93f, 1.0f}));
    ASSERT_TRUE(RunUntil([&] { return gm->finance.money != money; }));
    EXPECT_EQ(gm->finance.money, money + MenuManager::money);
}

// No network has a video: the overlay goes and the player is told, with nothing shown or paid.
TEST_F(FreeCoinsTest, NoVideoLowersTheOverlayAndSaysSo) {
    const struct {
        const char* what;
        ojson list;
    } rows[] = {
        {"empty list", ojson::array()},
        {"no fill", ojson::array({"admob", "videoads"})},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        TearDown();
        SetUp();
        first().settings().rewarded.fill = false;
        video().settings().video.fill = false;
        Started(row.list);
        const int money = gm->finance.money;
        Tap();
        ASSERT_TRUE(RunUntil([&] { return overlays.size() >= 2; }));
        EXPECT_EQ(overlays.front(), (Overlay{true, "Loading rewarded ad...", 0.93f, 3.0f}));
        EXPECT_EQ(overlays.back(), (Overlay{false, "", 1.0f, 5.0f}));
        EXPECT_EQ(top->shownText(), FreeCoins::noAdsMsg);
        EXPECT_EQ(top->shownType(), TopMsgType::Info);
        Frames(50);
        EXPECT_EQ(VideoShows(), 0);
        EXPECT_EQ(gm->finance.money, money);
    }
}
