#pragma once
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Device.h"
#include "services/Analytics.h"
#include "services/AnalyticsSettings.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/TempDirectory.h"

using Fields = std::vector<std::pair<std::string, std::string>>;

/// Sets an environment variable for the life of the object, then puts back what was there.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) setenv(name, value, 1);
        else unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* name_;
    std::optional<std::string> old_;
};

/// Keeps the log's lines for the life of the object.
class LogLines {
public:
    LogLines() : previous_(Log::SetSink([this](LogLevel, const std::string& t) { lines.push_back(t); })) {}
    ~LogLines() { Log::SetSink(previous_); }
    /// Lines that contain `part`.
    int Count(const std::string& part) const {
        int n = 0;
        for (const auto& l : lines) n += l.find(part) != std::string::npos;
        return n;
    }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

/// A fresh engine (50 fps headless clock) polling the main HTTP client, device values of a known
/// machine (1920x1080 screen, 1280x720 window, Turkish locale, version 2.4.1, a device id kept in
/// a temporary data directory) and the analytics endpoint on a loopback server.
class AnalyticsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        SceneManager::ClearRegistry();
        HttpClient::InstallEngineHook();
        Device::ResetForTests();
        Device::SetDataPath(data.path());
        Device::SetScreenSize(1920, 1080);
        Device::SetWindowSize(1280, 720);
        Device::SetVersion("2.4.1");
        AnalyticsSettings::Set({server.baseUrl(), "UA-100-1"});
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        AnalyticsSettings::Forget();
        Device::ResetForTests();
    }

    static Analytics* MakeAnalytics() { return GameObject::Create(Analytics::mName)->AddComponent<Analytics>(); }

    /// Runs frames until the server has received `n` hits and none is in flight (5 s at most).
    std::vector<LoopbackRequest> Hits(size_t n) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < deadline &&
               (server.RequestsTo("/collect").size() < n || HttpClient::Main().activeCount() > 0)) {
            Engine::Get().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        Engine::Get().Step();  // the routines see the finished requests
        return server.RequestsTo("/collect");
    }
    /// Runs frames for a while so that any hit under way reaches the server.
    std::vector<LoopbackRequest> Settle() {
        for (int i = 0; i < 20; ++i) {
            Engine::Get().Step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return Hits(0);
    }

    /// The fields every hit starts with on this machine, in their order.
    static Fields Defaults() {
        return {{"v", "1"},
                {"tid", "UA-100-1"},
                {"an", "Dunemark Zeph"},
                {"av", "2.4.1"},
                {"cid", Device::deviceUniqueIdentifier()},
                {"sr", "1920x1080"},
                {"vp", "1280x720"},
                {"ul", "Turkish"}};
    }
    static Fields With(Fields head, const Fields& tail) {
        head.insert(head.end(), tail.begin(), tail.end());
        return head;
    }

    ScopedEnv locale{"LC_ALL", "tr_TR.UTF-8"};
    TempDirectory data;
    LoopbackGameServer server;
};
