#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/PlatformServices.h"

/// Records the pause messages the application sends.
class PauseRecorder : public Behaviour {
public:
    std::vector<std::string> seen;

protected:
    void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
};

/// A fresh engine per test on a deterministic clock of 50 frames per second, fresh simulators,
/// and a behaviour that hears the application's pause messages.
class PlatformFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        PlatformServices::ResetForTests();
        pause = GameObject::Create("pause")->AddComponent<PauseRecorder>();
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        PlatformServices::ResetForTests();
    }
    /// Runs frames for `s` seconds of engine real time.
    void Seconds(double s) {
        const int frames = static_cast<int>(std::lround(s / 0.02));
        for (int i = 0; i < frames; ++i) Engine::Get().Step();
    }
    PauseRecorder* pause = nullptr;
};
