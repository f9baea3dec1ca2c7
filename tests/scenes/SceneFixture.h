#pragma once
#include <nlohmann/json.hpp>

#include <fstream>
#include <string>

#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/physics/Physics.h"
#include "scenes/CarTemplateBuilder.h"
#include "scenes/TrackSceneBuilder.h"
#include "tests/engine/core/EngineFixture.h"

/// A fresh engine with physics, the game's layer names from content/layers.json and every
/// catalogue track and car registered.
class SceneFixture : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Physics::Install();
        Physics::ResetLayerCollisionMatrix();
        LoadLayerNames();
        tracks = TrackSceneBuilder::RegisterAll(RALLY_CONTENT_DIR);
        CarTemplateBuilder::RegisterAll(RALLY_CONTENT_DIR);
    }
    static void LoadLayerNames() {
        LayerMask::ResetNames();
        std::ifstream in(std::string(RALLY_CONTENT_DIR) + "/layers.json");
        nlohmann::json j;
        in >> j;
        for (auto it = j["layers"].begin(); it != j["layers"].end(); ++it)
            LayerMask::SetLayerName(std::stoi(it.key()), it.value().get<std::string>());
    }
    static nlohmann::json Catalogue() {
        std::ifstream in(std::string(RALLY_CONTENT_DIR) + "/tracks.json");
        nlohmann::json j;
        in >> j;
        return j;
    }
    std::vector<std::string> tracks;
};
