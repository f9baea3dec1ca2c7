// The menu manager's free-coins reward and quit report, with the real game manager on the
// shipped content and the analytics hits as a loopback collection endpoint receives them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Time.h"
#include "engine/save/SaveStore.h"
#include "foundation/Delegates.h"
#include "frontend/MainMenuExitListener.h"
#include "frontend/MenuManager.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "services/GameAds.h"
#include "services/RewardedResponse.h"
#include "tests/race/ManagerFixture.h"
#include "tests/services/AnalyticsFixture.h"

namespace {

// Runs the menu's reward and quit calls directly on a real game manager, then steps the engine
// until their waits have passed. A reward result leads to a payment, the hiding of the loading
// overlay, a top message and the request for the next video; the tests read these from the money,
// the loading event, the log and the request counter. Analytics events are read back from the
// endpoint through `Events`. The loading event and the save directory are global state, so SetUp
// hooks them and TearDown puts them back.
class MenuRewardTest : public AnalyticsFixture {
protected:
    void SetUp() override {
        AnalyticsFixture::SetUp();
        // Set before the manager is created, so that the profile it works on belongs to this
        // test's directory.
        SaveStore::SetMainDataDirectory(data.path());
        gm = CreateManagerWithShippedContent();
        analytics = MakeAnalytics();
        topMsg = GameObject::Create("TopMsg")->AddComponent<TopMsgUI>();
        menu = GameObject::Create("Menu")->AddComponent<MenuManager>();
        Hits(1);  // the session start switches the events on
        ASSERT_TRUE(gm->Ready());
        ASSERT_TRUE(analytics->Active);
        // Records the unscaled time of a hide call and ignores the show calls. The subscription
        // captures this fixture, so it must be gone before the fixture is.
        Delegates::OnSomethingLoading.Subscribe(this, [this](bool on, std::string, std::string, float, bool, float) {
            if (!on) overlayHiddenAt = Time::unscaledTime();
        });
    }
    void TearDown() override {
        // Drops the subscription that captures `this` before the base fixture tears down.
        Delegates::ClearAll();
        GameContent::ResetState();
        AnalyticsFixture::TearDown();
        SaveStore::SetMainDataDirectory(Device::dataPath());
    }
    // Event hits with that action, as (category, label).
    std::vector<std::pair<std::string, std::string>> Events(const std::string& action) {
        // The list covers the hits of the whole test so far, not just the new ones. Callers
        // therefore compare with an earlier size or expect the older events again.
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& h : Settle())
            if (h.Field("ea") == action) out.emplace_back(h.Field("ec"), h.Field("el"));
        return out;
    }
    // Steps the engine in frames of 0.02 s. The added 0.5 rounds to the nearest count, so 1.1 s
    // gives 55 steps even if the float division lands just below 55.
    void Seconds(float s) {
        for (int i = 0; i < static_cast<int>(s / 0.02f + 0.5f); ++i) Engine::Get().Step();
    }

    GameManager* gm = nullptr;
    Analytics* analytics = nullptr;
    TopMsgUI* topMsg = nullptr;
    MenuManager* menu = nullptr;
    // -1 means that no hide call has come yet.
    float overlayHiddenAt = -1;
};

TEST_F(MenuRewardTest, FreeCoinsPayAtCompletionAndTellThePlayerAfterwards) {
    // The overlay goes at 1.2 s in every row. A refusal is told at that same moment, while the
    // success message follows one second later, at 2.2 s.
    const struct {
        RewardedResponse response;
        int paid;
        TopMsgType type;
        const char* text;
        float messageAt;  // seconds after the result
        const char* state;
    } rows[] = {
        {RewardedResponse::Completed, 1000, TopMsgType::Info, "You got rewarded!", 2.2f, "SUCCESS"},
        {RewardedResponse::Skipped, 0, TopMsgType::Error, "The reward is cancelled due to incompleted video.", 1.2f,
         "SKIPPED"},
        {RewardedResponse::NoActiveNetwork, 0, TopMsgType::Error,
         "There is no ad to display. Make sure your device is connected to the network.", 1.2f, "ERROR"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.state);
        LogLines log;
        overlayHiddenAt = -1;
        // The rows share one manager, one request counter and one endpoint, so each row measures
        // differences from these values. The start time is read last, to keep the work of
        // gathering them out of the measured waits.
        const int money = gm->finance.money;
        const int requests = GameAds::rewardedRequests[static_cast<int>(GameAds::RewardedSlot::FreeCoins)];
        const size_t reported = Events("FREE COINS REWARD").size();
        const float start = Time::unscaledTime();
        menu->OnRewardedComplete("admob", row.response);
        EXPECT_EQ(gm->finance.money, money + row.paid) << "paid at completion, not after the waits";
        float shownAt = -1;
        // Gives up after 150 steps, which is 3 s and longer than the latest message at 2.2 s. If
        // no message comes, `shownAt` stays -1 and the check below fails.
        for (int i = 0; i < 150 && shownAt < 0; ++i) {
            Engine::Get().Step();
            if (log.Count("[message") > 0) shownAt = Time::unscaledTime() - start;
        }
        // The tolerance is one 0.02 s step plus a little for float error.
        EXPECT_NEAR(shownAt, row.messageAt, 0.021f);
        EXPECT_EQ(topMsg->shownText(), row.text);
        EXPECT_EQ(topMsg->shownType(), row.type);
        EXPECT_NEAR(overlayHiddenAt - start, 1.2f, 0.021f) << "the loading overlay goes after 1.2 s";
        // Leaves time for the next video request, and lets the second money check catch a payment
        // made late or twice.
        Seconds(1.1f);
        EXPECT_EQ(GameAds::rewardedRequests[static_cast<int>(GameAds::RewardedSlot::FreeCoins)], requests + 1)
            << "the next free-coins video is asked for";
        EXPECT_EQ(gm->finance.money, money + row.paid);
        const auto events = Events("FREE COINS REWARD");
        ASSERT_EQ(events.size(), reported + 1);
        EXPECT_EQ(events.back(), (std::pair<std::string, std::string>{"FREE COINS", row.state}));
    }
}

TEST_F(MenuRewardTest, AMenuLeftBeforeTheMessageKeepsTheCoins) {
    LogLines log;
    const int money = gm->finance.money;
    menu->OnRewardedComplete("admob", RewardedResponse::Completed);
    Seconds(0.5f);
    // At 0.5 s the payment is done, but the overlay's hide at 1.2 s and the message at 2.2 s are
    // still pending.
    Object::DestroyImmediate(menu->gameObject());
    Seconds(3);
    EXPECT_EQ(gm->finance.money, money + MenuManager::money);
    EXPECT_EQ(log.Count("[message"), 0) << "the message died with the menu";
    EXPECT_TRUE(topMsg->shownText().empty());
    // The hide call was waiting in the menu too, so it is lost along with the message.
    EXPECT_EQ(overlayHiddenAt, -1);
}

TEST_F(MenuRewardTest, QuittingTwiceInOneFocusPeriodReportsOnce) {
    menu->sonEkran = "GARAGE";
    menu->Cikiyor();
    MainMenuExitListener::Quit();  // the quit question's positive button
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_EQ(Events("OYUNDAN CIKTI"), (std::vector<std::pair<std::string, std::string>>{{"GARAGE", "KAPATTI"}}));

    Application::SendFocus(false);
    // Losing the focus does not start a new period, so this call adds no second GARAGE event to
    // the final list.
    menu->Cikiyor();
    Application::SendFocus(true);  // a new focus period
    // A call without a screen must leave the flag clear; otherwise it would use up the period's
    // one report and TRACKS would be missing below.
    menu->sonEkran = "";
    menu->Cikiyor();
    EXPECT_FALSE(menu->reported) << "no screen, no report";
    menu->sonEkran = "TRACKS";
    menu->Cikiyor();
    EXPECT_EQ(Events("OYUNDAN CIKTI"),
              (std::vector<std::pair<std::string, std::string>>{{"GARAGE", "KAPATTI"}, {"TRACKS", "KAPATTI"}}));
}

}  // namespace
