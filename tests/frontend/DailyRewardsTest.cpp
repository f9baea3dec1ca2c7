// The daily-reward window as the opening builds it, with the real game manager on the shipped
// calendar (coins for days 1 to 6, a car on day 7), real taps, a real save folder and the claim
// told to a loopback game server.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/save/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/GridLayout.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchInputBridge.h"
#include "foundation/DailyRewardsDB.h"
#include "foundation/Vehicle.h"
#include "frontend/DailyRewardList.h"
#include "frontend/DailyRewardNode.h"
#include "profile/UserFinance.h"
#include "profile/UserVehicle.h"
#include "race/GameManager.h"
#include "scenes/RewardsUIBuilder.h"
#include "scenes/UIKit.h"
#include "tests/race/ManagerFixture.h"
#include "tests/services/AnalyticsFixture.h"

namespace {
constexpr const char* kClaim = DailyRewardList::kClaimPath;
constexpr const char* kClaimButton = RewardsUIBuilder::kClaimButton;

class DailyRewardsTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        SaveStore::SetMainDataDirectory(data.path());
        HttpClient::SetBaseUrl(server.baseUrl());
        gm = CreateManagerWithShippedContent();
        MakeAnalytics();
        Hits(1);  // the session start switches the events on
        ASSERT_TRUE(gm->Ready());
        ASSERT_EQ(gm->DailyRewards().size(), 7u);
        TouchInputBridge::Install();
        GameObject* root = GameObject::Create("IntroUI");
        root->AddComponent<ScreenRoot>();
        window = RewardsUIBuilder::BuildDailyRewards(UIKit{}, root);
        ASSERT_NE(window, nullptr);
        ASSERT_FALSE(window->activeSelf());
        list = window->GetComponent<DailyRewardList>();
    }
    void TearDown() override {
        GameContent::ResetState();
        HttpClient::Main().SetTimeouts(HttpClient::kConnectLimit, HttpClient::kTotalLimit);
        HttpClient::SetBaseUrl("");
        AnalyticsFixture::TearDown();
        SaveStore::SetMainDataDirectory(Device::dataPath());
    }

    void Open(int claimedDays) {
        gm->dailyRewardsClaimedDay = static_cast<uint8_t>(claimedDays);
        window->SetActive(true);
        Engine::Get().Step();
    }
    // A real tap on the named widget, as the input script sends it; false when none shows.
    bool Tap(const std::string& name) {
        const bool found = TouchInputBridge::Tap(name);
        Engine::Get().Step();
        return found;
    }
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Engine::Get().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static std::string Text(const Ref<TextLabel>& l) { return l ? l->text() : "<no label>"; }
    static bool Shown(const Ref<GameObject>& go) { return go && go->activeSelf(); }

    // What a store of the same folder reads back: the claimed-day count and the money.
    int DiskClaimed() const {
        SaveStore disk(data.path());
        uint8_t claimed = 0;
        disk.Load(UserBase::kDailyRewardsKey, claimed);
        return claimed;
    }
    int DiskMoney() const {
        SaveStore disk(data.path());
        UserFinance finance;
        disk.Load(UserBase::kFinanceKey, finance);
        return finance.money;
    }
    std::vector<LoopbackRequest> ClaimHits() {
        std::vector<LoopbackRequest> out;
        for (const auto& h : Settle())
            if (h.Field("ec") == "DAILY REWARDS") out.push_back(h);
        return out;
    }

    GameManager* gm = nullptr;
    GameObject* window = nullptr;
    DailyRewardList* list = nullptr;
};
}  // namespace

// One tile per day not claimed yet, in day order; only the first can be claimed. Reopening the
// window builds its tiles again.
TEST_F(DailyRewardsTest, TilesAreTheDaysNotYetClaimedAndOnlyTheFirstIsOpen) {
    const struct {
        int claimed;
        std::vector<std::string> titles;
    } rows[] = {
        {3, {"DAY 4", "DAY 5", "DAY 6", "DAY 7"}},
        {0, {"DAY 1", "DAY 2", "DAY 3", "DAY 4", "DAY 5", "DAY 6", "DAY 7"}},
        {6, {"DAY 7"}},
        {7, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.claimed);
        Open(row.claimed);
        std::vector<std::string> titles;
        int open = 0;
        for (const auto& node : list->nodes()) {
            ASSERT_TRUE(node);
            titles.push_back(Text(node->title));
            const bool first = titles.size() == 1;
            EXPECT_EQ(Shown(node->claimButton->gameObject()), first) << titles.back();
            EXPECT_EQ(Shown(node->lockedButton), !first) << titles.back();
            open += Shown(node->claimButton->gameObject());
        }
        EXPECT_EQ(titles, row.titles);
        EXPECT_EQ(open, row.titles.empty() ? 0 : 1);
        // The grid holds exactly these tiles: the last opening's are gone.
        Engine::Get().Step();
        EXPECT_EQ(list->grid->transform()->childCount(), static_cast<int>(row.titles.size()));
        window->SetActive(false);
    }
}

// Coin days show their amount and no car; the car day shows the catalogue car's names, and a
// car id the catalogue does not hold keeps the car face hidden.
TEST_F(DailyRewardsTest, FacesShowTheCoinsOrTheCar) {
    Open(3);
    const DailyRewardNode* day4 = list->nodes().front();
    EXPECT_EQ(Text(day4->coin.coinAmount), "3,500");
    EXPECT_TRUE(Shown(day4->coin.self));
    EXPECT_FALSE(Shown(day4->car.self));

    const DailyRewardNode* day7 = list->nodes().back();
    const Vehicle* car = gm->GetVehicleById("VireoTrailmark");
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(day7->car.vehicle, car);
    EXPECT_TRUE(Shown(day7->car.self));
    EXPECT_FALSE(Shown(day7->coin.self));
    EXPECT_EQ(Text(day7->car.brand), car->brand);
    EXPECT_EQ(Text(day7->car.model), car->model);
    window->SetActive(false);

    gm->dailyRewardsDB()->dailyRewards.back().vehicleId = "NoSuchCar";
    Open(6);
    const DailyRewardNode* unknown = list->nodes().front();
    EXPECT_EQ(unknown->car.vehicle, nullptr);
    EXPECT_FALSE(Shown(unknown->car.self));
    EXPECT_FALSE(Shown(unknown->coin.self));
}

// The claim grants the day's coins and records it on disk at the tap, before the server has
// answered; whatever the server does, the window then closes, nothing is granted twice and the
// claim is reported once.
TEST_F(DailyRewardsTest, ClaimIsGrantedAndRecordedOnceWhateverTheServerDoes) {
    HttpClient::Main().SetTimeouts(std::chrono::milliseconds(500), std::chrono::milliseconds(1500));
    const struct {
        const char* what;
        std::optional<LoopbackReply> reply;
    } rows[] = {
        {"claimed", std::nullopt},
        {"server error", LoopbackReply::Status500()},
        {"never answers", LoopbackReply::NoAnswer()},
    };
    size_t claimsSent = 0, reports = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        server.ClearScripts();
        if (row.reply) server.ScriptReply(kClaim, *row.reply);
        gm->finance.money = 10000;
        gm->SaveLocalFinance();
        Open(3);

        LogLines log;
        ASSERT_TRUE(Tap(kClaimButton));
        EXPECT_EQ(log.Count("covered"), 0) << "the claim button is under another widget";
        EXPECT_EQ(gm->finance.money, 13500);
        EXPECT_EQ(gm->dailyRewardsClaimedDay, 4);
        EXPECT_EQ(DiskMoney(), 13500) << "granted on disk before the server answered";
        EXPECT_EQ(DiskClaimed(), 4) << "recorded on disk before the server answered";
        EXPECT_TRUE(window->activeSelf()) << "the window waits for the server";

        ASSERT_TRUE(RunUntil([&] { return !window->activeSelf(); })) << "the window did not close";
        EXPECT_FALSE(list->claiming());
        EXPECT_EQ(gm->finance.money, 13500);
        EXPECT_EQ(gm->dailyRewardsClaimedDay, 4);
        EXPECT_EQ(DiskClaimed(), 4);

        const auto sent = server.RequestsTo(kClaim);
        ASSERT_EQ(sent.size(), ++claimsSent);
        EXPECT_EQ(sent.back().method, "POST");
        EXPECT_EQ(sent.back().Field("d"), Device::deviceUniqueIdentifier());
        EXPECT_EQ(sent.back().Field("v"), gm->appVersion());
        EXPECT_EQ(sent.back().Field("bundle"), gm->bundle());
        const auto hits = ClaimHits();
        ASSERT_EQ(hits.size(), ++reports);
        EXPECT_EQ(hits.back().Field("ea"), "CLAIM");
        EXPECT_EQ(hits.back().Field("el"), Device::deviceUniqueIdentifier());
        EXPECT_EQ(hits.back().Field("ev"), "4");
    }
}

// A second tap while the server's answer is awaited closes the window and grants nothing more.
TEST_F(DailyRewardsTest, SecondTapOnTheClaimedTileClosesTheWindow) {
    server.ScriptReply(kClaim, LoopbackReply::NoAnswer());
    gm->finance.money = 0;
    Open(0);
    ASSERT_TRUE(Tap(kClaimButton));
    ASSERT_TRUE(window->activeSelf());
    ASSERT_TRUE(list->claiming());
    EXPECT_EQ(gm->finance.money, 500);
    ASSERT_TRUE(Tap(kClaimButton));
    EXPECT_FALSE(window->activeSelf());
    EXPECT_EQ(gm->finance.money, 500);
    EXPECT_EQ(gm->dailyRewardsClaimedDay, 1);
    EXPECT_EQ(DiskClaimed(), 1);
}

// The car day gives the car, made current, saved together with the claim.
TEST_F(DailyRewardsTest, CarDayUnlocksTheCar) {
    ASSERT_FALSE(gm->HasVehicle("VireoTrailmark"));
    const int money = gm->finance.money;
    Open(6);
    ASSERT_TRUE(Tap(kClaimButton));
    EXPECT_TRUE(gm->HasVehicle("VireoTrailmark"));
    EXPECT_EQ(gm->vehicleInventory.currentVehicleId, "VireoTrailmark");
    EXPECT_EQ(gm->finance.money, money);
    SaveStore disk(data.path());
    VehicleInventory saved;
    ASSERT_TRUE(disk.Load(UserBase::kVehiclesKey, saved).ok());
    EXPECT_EQ(saved.currentVehicleId, "VireoTrailmark");
    EXPECT_EQ(DiskClaimed(), 7);
    ASSERT_TRUE(RunUntil([&] { return !window->activeSelf(); }));
    EXPECT_FALSE(gm->HasDailyRewards());
}

// A window whose grid is missing closes as soon as it opens.
TEST_F(DailyRewardsTest, WindowWithoutAGridClosesItself) {
    GameObject* bare = GameObject::Create("BareRewards");
    bare->SetActive(false);
    bare->AddComponent<DailyRewardList>();
    bare->SetActive(true);
    EXPECT_FALSE(bare->activeSelf());
}
