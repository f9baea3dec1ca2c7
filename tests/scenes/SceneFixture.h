/*
 * Gives scene tests a running engine with the game's content in it. SetUp starts the engine, then
 * physics, then installs the content and fills `content` and `tracks`, which derived fixtures may
 * use only after calling it; TearDown resets the game's state before the engine goes.
 */
#pragma once
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Physics.h"
#include "scenes/CarTemplateBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/TrackSceneBuilder.h"
#include "tests/engine/core/EngineFixture.h"

/// A fresh engine with physics and the installed content: the game's layer names, every
/// catalogue track and car registered, the game's statics reset.
class SceneFixture : public EngineFixture {
protected:
    TestDataDirectory data;
    void SetUp() override {
        EngineFixture::SetUp();
        EngineSubsystems::Start({.physics = true});
        Physics::ResetLayerCollisionMatrix();
        LayerMask::ResetNames();
        content = &GameContent::Install(RALLY_CONTENT_DIR);
        GameContent::ResetState();
        tracks = content->TrackNames();
    }
    void TearDown() override {
        GameContent::ResetState();
        EngineFixture::TearDown();
    }
    // Reads the track catalogue straight from disk, apart from the installed content; a missing or
    // malformed file makes the parse throw.
    static nlohmann::json Catalogue() {
        std::ifstream in(std::string(RALLY_CONTENT_DIR) + "/tracks.json");
        nlohmann::json j;
        in >> j;
        return j;
    }
    GameContent* content = nullptr;
    std::vector<std::string> tracks;
};
