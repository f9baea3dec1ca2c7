#pragma once
// The game manager on real save files in a data directory of its own, the game server on a
// loopback address, the simulated game services signing the player in, and a recorder of the
// processing overlay.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/save/SaveStore.h"
#include "foundation/Delegates.h"
#include "foundation/LicenseDB.h"
#include "frontend/TopMsgUI.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/support/LoopbackGameServer.h"

class RemoteFixture : public EngineFixture {
protected:
    static constexpr const char* kLogin = "/Profile/user_login.php";
    static constexpr const char* kSync = "/Profile/user_sync.php";
    static constexpr const char* kPlayer = "gs-player-7";
    static constexpr const char* kUserName = "rallyfan";

    /// One raise of the processing overlay's event.
    struct OverlayCall {
        bool show;
        std::string text;
        float alpha;
        bool autoHide;
        float delay;
    };

    TestDataDirectory data;
    GameContent* content = nullptr;
    std::unique_ptr<LoopbackGameServer> server;
    GameManager* gm = nullptr;
    TopMsgUI* top = nullptr;
    std::vector<OverlayCall> overlay;

    void SetUp() override {
        EngineFixture::SetUp();
        HttpClient::InstallEngineHook();
        PlatformServices::ResetForTests();
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        if (!server) server = std::make_unique<LoopbackGameServer>();
        HttpClient::SetBaseUrl(server->baseUrl());
        GameServicesSettings& gs = PlatformServices::simulatedGameServices().settings();
        gs.playerId = kPlayer;
        gs.userName = kUserName;
        gs.signInDelay = 0.1;
        gs.callDelay = 0.05;
        top = GameObject::Create("Top")->AddComponent<TopMsgUI>();
        Delegates::OnSomethingLoading.Subscribe(this, [this](bool show, std::string text, std::string, float alpha,
                                                             bool autoHide, float delay) {
            overlay.push_back({show, std::move(text), alpha, autoHide, delay});
        });
        StartManager();
    }
    void TearDown() override {
        Delegates::OnSomethingLoading.Unsubscribe(this);
        HttpClient::Main().CancelAll();  // no kept-alive connection holds the server's stop
        server->Stop();
        EngineFixture::TearDown();
        GameContent::ResetState();
        PlatformServices::ResetForTests();
        HttpClient::Main().SetCaFile({});
        HttpClient::SetBaseUrl("");
    }

    /// A manager started on the data directory as the game starts, with two licences of its
    /// own ("Rookie" for Rally2WD, "Legend" for GroupB) and the server's key.
    void StartManager() {
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        gm->allSettings.gameSettings.serverSignature = server->signingKey();
        gm->allSettings.gameSettings.serverSyncTime = 60;
        gm->allSettings.gameSettings._debug = true;  // the chain's log lines are checked
        LicenseDB& licences = *gm->allSettings.assets.licenseDB;
        licences.licenseObjs.clear();
        licences.licenseObjs.push_back(MakeLicense("Rookie", VehicleClass::Rally2WD));
        licences.licenseObjs.push_back(MakeLicense("Legend", VehicleClass::GroupB));
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        // The account the services sign in with (the services object shows it once signed in).
        gm->gameServices()->profile = ServiceUserProfile{kPlayer, "fan@example.com", kUserName, "Rally Fan"};
    }
    static std::unique_ptr<LicenseObj> MakeLicense(const std::string& name, VehicleClass cls) {
        auto obj = std::make_unique<LicenseObj>();
        obj->license.id = obj->license.licenseName = name;
        obj->license.vehicleClass = cls;
        obj->license.courses.emplace_back().index = 1;
        return obj;
    }

    /// Steps frames until `done` holds or `seconds` of wall time have passed; returns `done()`.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Engine::Get().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Steps frames for `seconds` of wall time.
    static void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }

    /// Runs a whole login; true when it ended within the time.
    bool LoginAndWait(UserBase::Action loginAction = {}, UserBase::Action syncAction = {}) {
        gm->Login(SocialMediaName::GameServices, std::move(loginAction), std::move(syncAction));
        return RunUntil([this] { return !gm->loginInProgress && !overlay.empty() && !overlay.back().show; });
    }
    /// Logs in a fresh profile and waits for the read sync that follows.
    void FirstLogin() {
        bool synced = false;
        ASSERT_TRUE(LoginAndWait({}, [&] { synced = true; }));
        ASSERT_TRUE(RunUntil([&] { return synced; })) << "the read sync after the first login did not end";
        ASSERT_TRUE(gm->IsServerLoggedIn());
    }
    /// Runs a sync and waits for its end (the overlay hidden).
    bool SyncAndWait(ServerSyncType type, std::optional<std::vector<SyncDataType>> groups = std::nullopt) {
        const size_t before = overlay.size();
        gm->SendSyncServer(type, std::move(groups), false);
        return RunUntil([&] { return overlay.size() > before && !overlay.back().show; });
    }
    bool OverlayHidden() const { return !overlay.empty() && !overlay.back().show; }

    /// The profile as the next start reads it from the disk.
    static UserProfile StoredProfile() {
        UserProfile p;
        SaveStore::Main().Load(UserBase::kProfileKey, p);
        return p;
    }
};
