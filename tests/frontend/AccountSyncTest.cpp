// The account screen against a real loopback game server: logging in on the way to the recover
// page, the upload, the download over changed local money, the read the recover page skips for
// a fresh copy, and the download's message only once the download has been applied.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/save/SaveStore.h"
#include "foundation/Custom.h"
#include "foundation/Delegates.h"
#include "foundation/MenuTree.h"
#include "frontend/PopUpMsg.h"
#include "frontend/SYNCWindow.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "scenes/AccountUIBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/UIKit.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/race/ManagerFixture.h"
#include "tests/support/LoopbackGameServer.h"

namespace {
constexpr const char* kLogin = "/Profile/user_login.php";
constexpr const char* kSync = "/Profile/user_sync.php";

class AccountSyncTest : public EngineFixture {
protected:
    LoopbackGameServer server;
    TestDataDirectory data;
    GameManager* gm = nullptr;
    PopUpMsg* popUp = nullptr;
    TopMsgUI* topMsg = nullptr;
    MenuTree* window = nullptr;
    SYNCWindow* sync = nullptr;
    std::vector<std::string> messages;  // top messages in the order they showed
    std::string lastShown;

    void SetUp() override {
        EngineFixture::SetUp();
        PlatformServices::ResetForTests();
        PlatformServices::simulatedGameServices().settings().signInDelay = 0.05;
        HttpClient::InstallEngineHook();
        HttpClient::SetBaseUrl(server.baseUrl());
        gm = CreateManagerWithShippedContent();
        gm->allSettings.gameSettings.serverSignature = server.signingKey();
        popUp = GameObject::Create("PopUp")->AddComponent<PopUpMsg>();
        topMsg = GameObject::Create("TopMsg")->AddComponent<TopMsgUI>();
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        GameObject* windows = GameObject::Create("Windows");
        UIKit k;
        window = AccountUIBuilder::Build(k, windows, nullptr).at(0);
        sync = window->GetComponent<SYNCWindow>();
        window->gameObject()->SetActive(true);
    }
    void TearDown() override {
        Delegates::ClearAll();
        GameContent::ResetState();
        EngineFixture::TearDown();
        HttpClient::SetBaseUrl("");
        PlatformServices::ResetForTests();
    }

    /// Steps frames (sleeping a little for the server) until `done` or a wall-time limit.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) Step();
        return done();
    }
    void Step() {
        Engine::Get().Step();
        if (topMsg->shownText() != lastShown && !topMsg->shownText().empty()) messages.push_back(topMsg->shownText());
        lastShown = topMsg->shownText();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    bool Shows(const char* page) const { return window->transform()->Find(page)->gameObject()->activeSelf(); }
    size_t Syncs(const std::string& mode) const {
        size_t n = 0;
        for (const LoopbackRequest& r : server.RequestsTo(kSync)) n += r.data.value("s", "") == mode;
        return n;
    }
    /// Logs in as the menu's recover button does for a new player; true once the page shows.
    bool LogInThroughRecover() {
        sync->OpenRecover();
        return RunUntil([&] { return Shows("RecoverPage") && !gm->loginInProgress; });
    }
    void Confirm(void (SYNCWindow::*ask)()) {
        (sync->*ask)();
        ASSERT_TRUE(popUp->shown());
        popUp->PressPositive();
    }
    /// A saved server copy last synced `age` seconds ago, as the summary reads it.
    void SaveCopySynced(int64_t age) {
        gm->remoteUser.profile = std::make_shared<UserProfile>(*gm->profile);
        gm->remoteUser.profile->last_sync = Custom::UtcTimestampNow() - age;
        gm->SaveRemoteUser();
    }
};
}  // namespace

TEST_F(AccountSyncTest, LoginUploadThenDownloadBringsTheMoneyBack) {
    const int32_t uploaded = gm->finance.money + 777;
    gm->UpdateMoney(uploaded, PriceType::Money, Operation::Equal);

    ASSERT_TRUE(LogInThroughRecover()) << "the recover page did not show after the login";
    ASSERT_TRUE(gm->IsServerLoggedIn());
    EXPECT_EQ(server.RequestsTo(kLogin).size(), 1u);
    EXPECT_EQ(Syncs("Read"), 1u) << "the first login reads the server's copy";

    sync->GoBack();
    Confirm(&SYNCWindow::SaveProgress);
    ASSERT_TRUE(RunUntil([&] { return Syncs("Write") == 1 && !messages.empty(); }));
    EXPECT_EQ(messages.back(), "Account data uploaded.");
    EXPECT_TRUE(Shows("ProgressPage"));
    EXPECT_EQ(server.StoredProgress(gm->clientId()).value("finance", nlohmann::ordered_json{}).value("money", 0), uploaded);

    gm->UpdateMoney(uploaded + 5000, PriceType::Money, Operation::Equal);
    sync->OpenRecover();
    ASSERT_TRUE(RunUntil([&] { return Shows("RecoverPage"); }));
    messages.clear();
    Confirm(&SYNCWindow::StartRecover);
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<std::string>{"Account sync completed."});
    EXPECT_EQ(gm->finance.money, uploaded);
    EXPECT_TRUE(Shows("RecoverPage"));
    gm->GetLocalFinance();
    EXPECT_EQ(gm->finance.money, uploaded) << "the downloaded money was saved";
}

// A copy never read this session: the download reads the server first, and its message waits
// for the download itself; a failed read says nothing and changes nothing.
TEST_F(AccountSyncTest, DownloadMessageOnlyAfterTheDownloadCompleted) {
    ASSERT_TRUE(LogInThroughRecover());
    const int32_t uploaded = gm->finance.money + 1234;
    gm->UpdateMoney(uploaded, PriceType::Money, Operation::Equal);
    sync->UploadData();
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); })) << "the upload did not end";
    EXPECT_EQ(messages.back(), "Account data uploaded.");
    gm->UpdateMoney(uploaded + 5000, PriceType::Money, Operation::Equal);
    // As after a restart without a saved copy.
    gm->remoteUser = RemoteUser{};
    SaveStore::Main().Delete(UserBase::kRemoteUserKey);
    messages.clear();

    server.ScriptReply(kSync, LoopbackReply::Status500());
    const size_t reads = Syncs("Read");
    sync->LocalOverWrite();
    ASSERT_TRUE(RunUntil([&] { return Syncs("Read") == reads + 1; }));
    for (int i = 0; i < 30; ++i) Step();
    EXPECT_TRUE(messages.empty()) << messages.front();
    EXPECT_EQ(gm->finance.money, uploaded + 5000);

    server.ScriptReply(kSync, LoopbackReply::Delay(400));
    sync->LocalOverWrite();
    for (int i = 0; i < 10; ++i) Step();
    EXPECT_TRUE(messages.empty()) << "said before the server's copy arrived";
    EXPECT_EQ(gm->finance.money, uploaded + 5000);
    ASSERT_TRUE(RunUntil([&] { return !messages.empty(); }));
    EXPECT_EQ(messages, std::vector<std::string>{"Account sync completed."});
    EXPECT_EQ(gm->finance.money, uploaded) << "the message came with the money downloaded";
}

TEST_F(AccountSyncTest, RecoverPageReadsTheServerOnlyForACopyOlderThanTwentyMinutes) {
    ASSERT_TRUE(LogInThroughRecover());
    const struct {
        int64_t age;
        size_t reads;
    } cases[] = {{10 * 60, 0}, {30 * 60, 1}};
    for (const auto& c : cases) {
        sync->GoBack();
        SaveCopySynced(c.age);
        const size_t before = Syncs("Read");
        sync->OpenRecover();
        if (c.reads == 0) EXPECT_TRUE(Shows("RecoverPage")) << "shown at once for a copy " << c.age << " s old";
        else EXPECT_FALSE(Shows("RecoverPage")) << "shown before the read";
        ASSERT_TRUE(RunUntil([&] { return Shows("RecoverPage") && Syncs("Read") == before + c.reads; }));
        for (int i = 0; i < 20; ++i) Step();
        EXPECT_EQ(Syncs("Read"), before + c.reads) << "copy " << c.age << " s old";
    }
}

// Not logged in: each confirmation allows one login; the services' sign-in runs the step again
// before the server login ends, and that second call stops at the limit.
TEST_F(AccountSyncTest, ATransferWithoutLoginTriesOneLoginPerConfirmation) {
    const struct {
        void (SYNCWindow::*ask)();
        int* counter;
    } cases[] = {{&SYNCWindow::StartRecover, &sync->downloadDeneme}, {&SYNCWindow::SaveProgress, &sync->uploadDeneme}};
    for (const auto& c : cases) {
        gm->profile->client_id = 0;
        const size_t logins = server.RequestsTo(kLogin).size();
        Confirm(c.ask);
        ASSERT_TRUE(RunUntil([&] { return server.RequestsTo(kLogin).size() == logins + 1 && !gm->loginInProgress; }));
        EXPECT_EQ(*c.counter, c.ask == &SYNCWindow::StartRecover ? 2 : 1);
        EXPECT_TRUE(gm->IsServerLoggedIn());
        // Not logged in again: the attempt of this confirmation is spent.
        gm->profile->client_id = 0;
        if (c.ask == &SYNCWindow::StartRecover) sync->LocalOverWrite();
        else sync->RemoteOverWrite();
        for (int i = 0; i < 30; ++i) Step();
        EXPECT_FALSE(gm->loginInProgress);
        EXPECT_EQ(server.RequestsTo(kLogin).size(), logins + 1);
    }
}
