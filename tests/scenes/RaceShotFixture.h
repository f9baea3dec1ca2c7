#pragma once
// A real track's race scene drawn offscreen at the test's screen size (the parameter), with its
// level manager found; screenshots go to the build directory under the test's prefix.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "tests/scenes/SceneFixture.h"
#include "tests/scenes/ShotHelpers.h"

class RaceShotFixture : public SceneFixture, public ::testing::WithParamInterface<std::pair<int, int>> {
protected:
    explicit RaceShotFixture(std::string prefix) : prefix_(std::move(prefix)) {}
    void SetUp() override {
        SceneFixture::SetUp();
        const auto [w, h] = GetParam();
        ASSERT_TRUE(RenderSystem::Init({.backend = RenderBackendKind::GL, .headless = true, .width = w, .height = h}))
            << "GL renderer failed to start";
        ASSERT_NE(SceneManager::LoadSceneImmediate("ForestCircuit"), nullptr);
        lm = GameObject::FindObjectOfType<LevelManager>();
        ASSERT_NE(lm, nullptr);
    }
    void TearDown() override {
        GameManager::Instance = nullptr;
        LevelManager::Instance = nullptr;
        Time::setTimeScale(1);
        SceneFixture::TearDown();
        RenderSystem::Shutdown();
    }
    /// A game manager that never starts, holding the control option the layouts follow.
    void StandInManager() {
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->setEnabled(false);
        GameManager::Instance = gm;
        gm->ChangeControl(Control::SemiAuto);
    }
    std::string Shot(const std::string& what) const {
        const auto [w, h] = GetParam();
        return ShotPath(prefix_, what, w, h);
    }
    static const uint8_t* Px(const Image& img, float ux, float uy) { return UiPixel(img, ux, uy); }

    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;

private:
    std::string prefix_;
};
