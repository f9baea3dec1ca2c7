/*
 * Restarts the engine and the renderer around each test and builds small scenes for it. SetUp
 * resets the engine first, then starts a headless renderer with the backend that the virtual
 * Backend() picks. Tests create objects through the Make helpers, which hand back raw pointers,
 * and call Frames to advance engine and renderer together.
 */
#pragma once
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderSystem.h"

/// A fresh engine and renderer per test (deterministic 60 fps clock), with helpers that build
/// a small scene: a camera at (0, 2, -10) looking along +z, a sun, and coloured boxes.
class RenderFixture : public ::testing::Test {
protected:
    virtual RenderBackendKind Backend() const { return RenderBackendKind::Null; }

    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 60.0));
        SceneManager::ClearRegistry();
        RenderSettings::Reset();
        RenderConfig cfg;
        cfg.backend = Backend();
        cfg.headless = true;
        cfg.width = 160;
        cfg.height = 120;
        // The null backend skips culling by default, and the visibility counts that tests read
        // need it switched on.
        cfg.cullWithoutDrawing = true;
        // A fatal failure here skips the test body, while TearDown still runs.
        ASSERT_TRUE(RenderSystem::Init(cfg)) << "renderer failed to start";
    }
    void TearDown() override {
        // The engine is reset while the renderer is still up.
        Engine::Get().ResetForTests();
        RenderSystem::Shutdown();
    }
    // Each step lasts 1/60 s, so Frames(60) covers one second; zero or less does nothing.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }

    // Tests pass another tag for extra cameras, so that a single object carries MainCamera.
    Camera* MakeCamera(Vector3 pos = {0, 2, -10}, const char* tag = "MainCamera") {
        GameObject* go = GameObject::Create("Camera");
        go->setTag(tag);
        go->transform()->setPosition(pos);
        auto* cam = go->AddComponent<Camera>();
        cam->farClipPlane = 500.0f;
        return cam;
    }
    Light* MakeSun() {
        GameObject* go = GameObject::Create("Sun");
        go->transform()->setRotation(Quaternion::Euler(50, 30, 0));
        return go->AddComponent<Light>();
    }
    GameObject* MakeBox(Vector3 pos, Color c, Vector3 size = {2, 2, 2}, std::string_view shader = Shader::Unlit) {
        GameObject* go = GameObject::Create("Box");
        go->transform()->setPosition(pos);
        go->AddComponent<MeshFilter>(PrimitiveMesh::Box(size));
        go->AddComponent<MeshRenderer>(MakeMaterial(shader, c, "box"));
        return go;
    }
};
