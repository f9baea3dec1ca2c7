#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "services/GameAds.h"
#include "tests/support/LoopbackGameServer.h"

/// Keeps the log's lines for the life of the object.
class AdsLog {
public:
    AdsLog() : previous_(Log::SetSink([this](LogLevel, const std::string& t) { lines.push_back(t); })) {}
    ~AdsLog() { Log::SetSink(previous_); }
    int Count(const std::string& part) const {
        return static_cast<int>(std::count_if(lines.begin(), lines.end(),
                                              [&](const std::string& l) { return l.find(part) != std::string::npos; }));
    }
    /// Index of the first line containing `part`, or -1.
    int IndexOf(const std::string& part) const {
        for (size_t i = 0; i < lines.size(); ++i)
            if (lines[i].find(part) != std::string::npos) return static_cast<int>(i);
        return -1;
    }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

/// A fresh engine (50 fps headless clock) polling the main HTTP client, fresh simulated ad
/// networks, version 2.4.1, and the game server on a loopback address.
class GameAdsFixture : public ::testing::Test {
protected:
    static constexpr const char* kAdList = "/Ads/ad_list.php";

    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        SceneManager::ClearRegistry();
        HttpClient::InstallEngineHook();
        PlatformServices::ResetForTests();
        Device::ResetForTests();
        Device::SetVersion("2.4.1");
        HttpClient::SetBaseUrl(server.baseUrl());
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        PlatformServices::ResetForTests();
        Device::ResetForTests();
        HttpClient::Main().SetTimeouts(HttpClient::kConnectLimit, HttpClient::kTotalLimit);
        HttpClient::SetBaseUrl("");
    }

    static GameAds* MakeAds() { return GameObject::Create(GameAds::mName)->AddComponent<GameAds>(); }
    static SimulatedAdNetwork& first() { return PlatformServices::simulatedAds(); }
    static SimulatedVideoAdNetwork& video() { return PlatformServices::simulatedVideoAds(); }

    /// Runs frames until `done` holds or `seconds` of wall time have passed; returns `done()`.
    static bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (!done() && std::chrono::steady_clock::now() < deadline) {
            Engine::Get().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
    /// Starts up and runs until the start-up routine has ended.
    static void StartUp(GameAds& ads) {
        ads.Initialize();
        ASSERT_TRUE(RunUntil([&] { return !ads.isStartingUp(); })) << "the start-up did not end";
    }

    LoopbackGameServer server;
};
