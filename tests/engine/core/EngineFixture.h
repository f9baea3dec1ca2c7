#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

/// A fresh engine per test: deterministic clock at 50 fps (one fixed step per frame).
class EngineFixture : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        SceneManager::ClearRegistry();
    }
    void TearDown() override { Engine::Get().ResetForTests(); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
};
