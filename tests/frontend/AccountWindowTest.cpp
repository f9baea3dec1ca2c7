// The account screen as the menu builds it: its pages, the summaries' labels, the upload
// button's hour gate, the confirmation pop-ups and the messages that need no server.
#include <gtest/gtest.h>

#include <functional>

#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/License.h"
#include "foundation/MenuTree.h"
#include "frontend/CancelSyncProfile.h"
#include "frontend/PopUpMsg.h"
#include "frontend/SYNCWindow.h"
#include "frontend/SyncProgressButton.h"
#include "frontend/TopMsgUI.h"
#include "frontend/UserProgressWindowUI.h"
#include "race/GameManager.h"
#include "scenes/AccountUIBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/UIKit.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {
// Builds the account window over shipped game content, then calls its methods directly and reads
// the result back from the pages, labels, pop-up and top message, with no server running. Tests
// put values into the shared manager first and show a page afterwards, because the summaries and
// the upload button take their state when shown. SetUp() leaves the opening of the window to each
// test. Confirmations are opened and closed but not accepted, so no transfer starts.
class AccountWindowTest : public EngineFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    PopUpMsg* popUp = nullptr;
    TopMsgUI* topMsg = nullptr;
    MenuTree* window = nullptr;
    SYNCWindow* sync = nullptr;
    GameObject* mainMenu = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        popUp = GameObject::Create("PopUp")->AddComponent<PopUpMsg>();
        topMsg = GameObject::Create("TopMsg")->AddComponent<TopMsgUI>();
        // One frame runs before readiness is asserted. A fatal failure in SetUp() makes gtest skip
        // the test body, so tests can use gm, window and sync without checking them.
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        GameObject* windows = GameObject::Create("Windows");
        mainMenu = GameObject::Create("MainMenu", windows->transform());
        UIKit k;
        // The menu tree passed here is the one that receives the AccountButton which the first
        // test looks for under mainMenu.
        const std::vector<MenuTree*> built = AccountUIBuilder::Build(k, windows, mainMenu->AddComponent<MenuTree>());
        // Must come before built[0], since indexing an empty vector is undefined.
        ASSERT_EQ(built.size(), 1u);
        window = built[0];
        sync = window->GetComponent<SYNCWindow>();
        ASSERT_NE(sync, nullptr);
    }
    void TearDown() override {
        // Covers a test that stops at a fatal assertion before its own Unsubscribe(): its handler
        // refers to a local vector that no longer exists by now.
        Delegates::OnSomethingLoading.Clear();
        GameContent::ResetState();
        EngineFixture::TearDown();
    }

    // The path is relative to the window. Gives null when nothing is found, so a test can check
    // that a part exists.
    GameObject* Part(const std::string& path) const {
        Transform* t = window->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    }
    // Null if either the object or its summary component is missing; callers that read labels need
    // a path that has both.
    UserProgressWindowUI* Summary(const std::string& path) const {
        GameObject* go = Part(path);
        return go ? go->GetComponent<UserProgressWindowUI>() : nullptr;
    }
    // The order is last sync, coins, vehicles, events, licenses, and the expected lists below must
    // keep it.
    static std::vector<std::string> Texts(const UserProgressWindowUI& s) {
        return {s.lastSync->text(), s.coins->text(), s.vehicles->text(), s.events->text(), s.licenses->text()};
    }
    void Open() { window->gameObject()->SetActive(true); }
    // True only if the parents are active too, so a page counts as hidden while the window is
    // closed. The path must exist.
    bool Shows(const std::string& page) const { return Part(page)->activeInHierarchy(); }
    Button* UploadButton() const { return Part("ProgressPage/SyncUploadButton")->GetComponent<Button>(); }
};
}  // namespace

TEST_F(AccountWindowTest, OpeningShowsTheProgressPageAndTheStepsSwitchPages) {
    GameObject* recover = Part("RecoverPage");
    recover->SetActive(true);  // left on the recover page when it last closed
    Open();
    EXPECT_TRUE(Shows("ProgressPage"));
    EXPECT_FALSE(Shows("RecoverPage"));
    sync->ShowRecoverWindow();
    EXPECT_FALSE(Shows("ProgressPage"));
    EXPECT_TRUE(Shows("RecoverPage"));
    // The recover page's BACK goes to the progress page, whose summaries refill.
    gm->finance.money = 4321;
    sync->GoBack();
    EXPECT_TRUE(Shows("ProgressPage"));
    EXPECT_FALSE(Shows("RecoverPage"));
    EXPECT_EQ(Summary("ProgressPage/DeviceSummary")->coins->text(), "4,321");
    for (const char* name : {"ProgressPage/SyncUploadButton", "ProgressPage/SyncRecoverButton",
                             "RecoverPage/SyncDownloadButton", "RecoverPage/SyncBackButton", "SyncCloseButton"})
        EXPECT_NE(Part(name), nullptr) << name;
    EXPECT_NE(mainMenu->transform()->Find("AccountButton"), nullptr);
}

TEST_F(AccountWindowTest, SummariesShowTheDeviceAndTheServerCopy) {
    const size_t cars = gm->vehicleDB()->vehicleList.size();
    const size_t seasons = gm->Seasons().size();
    // Entries 0 and 1 are used below.
    ASSERT_GE(gm->licenses().size(), 2u);
    gm->finance.money = 36000;
    gm->profile->last_sync = 0;
    // The event label counts entries, so two default ones are enough to read "2/" and the number
    // of seasons.
    gm->userEvents.resize(2);
    // Catalogue order, whatever order they were passed in.
    gm->licenses()[1]->completed = true;
    gm->licenses()[0]->completed = true;
    const std::string both = gm->licenses()[0]->licenseName + ", " + gm->licenses()[1]->licenseName;
    // A reference, so the later change to last_sync reaches the manager's own summary.
    GameDataSummary& remote = gm->remoteDataSummary;
    remote.money = 1234567;
    remote.vehicleCount = 3;
    remote.eventCount = 1;
    // Deliberately out of order: the server summary shows this string as it stands, while the
    // device's list is built from the completed flags.
    remote.licenses = "B, A";
    remote.last_sync = 1700000000;  // 2023-11-14 22:13:20 UTC
    Open();
    UserProgressWindowUI* device = Summary("ProgressPage/DeviceSummary");
    UserProgressWindowUI* server = Summary("ProgressPage/ServerSummary");
    ASSERT_TRUE(device && server);
    EXPECT_EQ(device->syncType, UserProgressWindowUI::SyncType::Local);
    EXPECT_EQ(server->syncType, UserProgressWindowUI::SyncType::Cloud);
    // Counted from the inventory, so the test does not depend on how many vehicles a new player
    // starts with.
    const std::string owned = std::to_string(gm->vehicleInventory.vehicles.size());
    EXPECT_EQ(Texts(*device), (std::vector<std::string>{"Never", "36,000", owned + "/" + std::to_string(cars),
                                                        "2/" + std::to_string(seasons), both}));
    EXPECT_EQ(Texts(*server), (std::vector<std::string>{"2023-11-14 22:13:20", "1,234,567", "3/" + std::to_string(cars),
                                                        "1/" + std::to_string(seasons), "B, A"}));

    // Each showing refills: a copy never synced reads "Never"; the device's date shows too.
    remote.last_sync = 0;
    gm->profile->last_sync = 1700000000;
    gm->licenses()[0]->completed = gm->licenses()[1]->completed = false;
    sync->ShowRecoverWindow();
    // The device's date is already set at this point, so "Never" can only come from the server
    // copy's 0.
    EXPECT_EQ(Summary("RecoverPage/RecoverSummary")->lastSync->text(), "Never");
    sync->GoBack();
    // The pointer from before the page switch still works, because pages are shown and hidden, not
    // rebuilt.
    EXPECT_EQ(device->lastSync->text(), "2023-11-14 22:13:20");
    EXPECT_EQ(device->licenses->text(), "");
}

// The limit is inclusive: 3540 s is refused and 3600 s accepted. A clock tick after now is read
// only makes the ages larger, so 3600 may become 3601 and still pass, while 3540 has a minute to
// spare.
TEST_F(AccountWindowTest, UploadTakesClicksForALoggedInPlayerAnHourAfterTheLastUpload) {
    const int64_t now = Custom::UtcTimestampNow();
    const struct {
        int64_t clientId;
        int64_t lastSync;
        bool enabled;
    } cases[] = {
        {0, 0, false},             // not logged in to the profile server
        {0, now - 7200, false},    // not logged in, whatever the time
        {1001, now - 59 * 60, false},
        {1001, now - 60 * 60, true},
        {1001, 0, true},           // never uploaded
    };
    for (const auto& c : cases) {
        gm->profile->client_id = c.clientId;
        gm->profile->last_sync = c.lastSync;
        Open();
        EXPECT_EQ(UploadButton()->isEnabled(), c.enabled) << c.clientId << " synced " << now - c.lastSync << " s ago";
        // Closing makes the next Open() a real showing, with the next case's profile.
        window->gameObject()->SetActive(false);
    }
}

TEST_F(AccountWindowTest, ConfirmationsAskWithTheirOwnTextsAndResetTheirCounters) {
    Open();
    // A lambda cannot capture a member by name, so the pointer is copied to a local first.
    SYNCWindow* syncWindow = sync;
    const struct {
        std::function<void()> open;
        const char* text;
        int* counter;
    } cases[] = {
        {[syncWindow] { syncWindow->StartRecover(); }, "Download the save from server and overwrite your current progress?",
         &sync->downloadDeneme},
        {[syncWindow] { syncWindow->SaveProgress(); }, "Save your current progress on server?", &sync->uploadDeneme},
    };
    for (const auto& c : cases) {
        *c.counter = 5;
        c.open();
        ASSERT_TRUE(popUp->shown());
        EXPECT_EQ(*c.counter, 0);
        EXPECT_EQ(popUp->title(), "CAUTION!");
        EXPECT_EQ(popUp->text(), c.text);
        EXPECT_EQ(popUp->positiveTitle(), "Confirm");
        EXPECT_TRUE(popUp->positiveShown());
        EXPECT_FALSE(popUp->negativeShown()) << "no negative action";
        EXPECT_TRUE(popUp->cancelShown());
        popUp->Close();
        EXPECT_EQ(*c.counter, 0) << "cancelling tries nothing";
    }
}

TEST_F(AccountWindowTest, UploadSucceededGoesBackAndSaysSo) {
    Open();
    // Starts from the recover page, so that the return to the progress page can be seen.
    sync->ShowRecoverWindow();
    sync->UploadSucceed();
    EXPECT_TRUE(Shows("ProgressPage"));
    EXPECT_EQ(topMsg->shownText(), "Account data uploaded.");
    EXPECT_EQ(topMsg->shownType(), TopMsgType::Info);
}

TEST_F(AccountWindowTest, ServerBusyHidesTheOverlayAndSaysHowLongToWait) {
    std::vector<bool> loading;
    Delegates::OnSomethingLoading.Subscribe(this, [&](bool on, std::string, std::string, float, bool, float) { loading.push_back(on); });
    const int wait = gm->serverSyncTime();
    // Keeps both remaining times below, wait - 10 and wait - 11, positive.
    ASSERT_GT(wait, 20);
    // Ten seconds of the wait have passed. If the wait were 3600, the message would give 3590 s,
    // or 3589 s after a tick.
    gm->profile->last_sync = Custom::UtcTimestampNow() - 10;
    sync->ShowServerBussyMessage();
    EXPECT_EQ(loading, std::vector<bool>{false});
    EXPECT_EQ(topMsg->shownType(), TopMsgType::Error);
    // The clock may tick between the call and this line.
    const std::vector<std::string> expected = {
        "Server is bussy. Please try again after " + Custom::ToReadableTime(wait - 10) + ".",
        "Server is bussy. Please try again after " + Custom::ToReadableTime(wait - 11) + "."};
    EXPECT_TRUE(topMsg->shownText() == expected[0] || topMsg->shownText() == expected[1]) << topMsg->shownText();
    // The handler holds a reference to loading, so it must go before that vector does.
    Delegates::OnSomethingLoading.Unsubscribe(this);
}

TEST_F(AccountWindowTest, CloseSavesTheProfileAndStaysLoggedIn) {
    gm->profile->client_id = 1001;
    gm->profile->gs_username = "driver";
    Part("SyncCloseButton")->GetComponent<CancelSyncProfile>()->OnClick();
    // Cleared only in memory, so "driver" can come back only from what the click saved. The
    // reloaded client_id is still 1001, not the 0 of a player who is not logged in.
    gm->profile->gs_username.clear();
    gm->GetLocalProfile();
    EXPECT_EQ(gm->profile->gs_username, "driver");
    EXPECT_EQ(gm->profile->client_id, 1001);
}
