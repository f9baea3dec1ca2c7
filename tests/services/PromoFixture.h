#pragma once
// The menu's promotion pieces against a real loopback game server: the game manager on the
// shipped content signing with the server's key, a data directory of the test's own, the
// pop-up, and a URL opener stub that writes down every URL it is handed.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/save/SaveStore.h"
#include "frontend/PopUpMsg.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "scenes/MessageUIBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/ui/WidgetFixture.h"
#include "tests/race/ManagerFixture.h"
#include "tests/support/LoopbackGameServer.h"

class PromoFixture : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        bundle_ = Device::applicationIdentifier();
        HttpClient::InstallEngineHook();
        HttpClient::SetBaseUrl(server.baseUrl());
        gm = CreateManagerWithShippedContent();
        gm->allSettings.gameSettings.serverSignature = server.signingKey();
        gm->allSettings.gameSettings._debug = true;
        gm->allSettings.gameSettings.appVersion = "2.4.1";  // the game's debug lines are part of what is checked
        Frames(1);
        ASSERT_TRUE(gm->Ready());
        MessageUIBuilder::Build(UIKit{}, root);
        popUp = PopUpMsg::Instance;
        ASSERT_NE(popUp, nullptr);

        opened = data.path() / "opened.txt";
        const std::filesystem::path stub = data.path() / "opener";
        std::ofstream(stub) << "#!/bin/sh\necho \"$#|$1\" >> '" << opened.string() << "'\n";
        std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
        Device::SetUrlOpener(stub.string());
    }
    void TearDown() override {
        GameContent::ResetState();
        Device::SetUrlOpener("");
        Device::SetApplicationIdentifier(bundle_);
        WidgetFixture::TearDown();
        HttpClient::Main().SetTimeouts(HttpClient::kConnectLimit, HttpClient::kTotalLimit);
        HttpClient::SetBaseUrl("");
    }

    /// Steps frames (sleeping a little for the server) until `done` or a wall-time limit.
    bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    /// Steps frames for `seconds` of wall time: long enough for a loopback reply to arrive.
    void RunFor(double seconds) {
        RunUntil([] { return false; }, seconds);
    }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }

    /// The URLs the opener stub was started with ("<argument count>|<first argument>"), waiting
    /// up to a second for `atLeast` of them.
    std::vector<std::string> Opened(size_t atLeast = 0) const {
        std::vector<std::string> lines;
        for (int i = 0; i < 100; ++i) {
            lines.clear();
            std::ifstream in(opened);
            for (std::string l; std::getline(in, l);) lines.push_back(l);
            if (lines.size() >= atLeast) break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return lines;
    }

    /// A tap on the named object's centre, through the touch router.
    void Tap(GameObject* go) {
        ASSERT_NE(go, nullptr);
        const Vector3 p = root->transform()->InverseTransformPoint(go->transform()->position());
        Touch(0, TouchEvent::Phase::Began, p.x, p.y);
        Touch(0, TouchEvent::Phase::Ended, p.x, p.y);
        Frames(1);
    }
    static GameObject* Find(GameObject* under, const std::string& name) {
        if (under->name() == name) return under;
        for (Transform* c : under->transform()->children())
            if (GameObject* f = Find(c->gameObject(), name)) return f;
        return nullptr;
    }

    template <class T>
    static void SaveKey(const char* key, const T& value) {
        ASSERT_TRUE(SaveStore::Main().Save(key, value).ok()) << key;
    }
    template <class T>
    static T LoadKey(const char* key, T fallback = T{}) {
        T value = fallback;
        SaveStore::Main().Load(key, value);
        return value;
    }

    LoopbackGameServer server;
    TestDataDirectory data;
    GameManager* gm = nullptr;
    PopUpMsg* popUp = nullptr;
    std::filesystem::path opened;

private:
    std::string bundle_;
};
