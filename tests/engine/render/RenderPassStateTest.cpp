/*
 * Checks the renderer's bookkeeping without a GPU: camera passes, culling, static batches, UI
 * commands, screenshot names, the flythrough route and nested camera rendering. Each test builds a
 * scene with the fixture's helpers, steps some frames and then reads RenderSystem::stats() or the
 * state of the components. Stats are read after a step because they describe the frame just
 * rendered.
 */
#include <cstring>

#include "RenderFixture.h"
#include "engine/render/FlythroughCamera.h"
#include "engine/render/StaticBatching.h"
#include "engine/render/Texture2D.h"
#include "engine/render/WidgetRenderBatch.h"

// Backend() is not overridden, so these tests run on the null backend.
class RenderPassStateTest : public RenderFixture {};

TEST_F(RenderPassStateTest, NullBackendKeepsStateAndDrawsNothing) {
    Camera* cam = MakeCamera();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.1f, 0.2f, 0.3f, 1);
    Camera* second = MakeCamera({0, 50, 0}, "Untagged");
    second->depth = 3;
    MakeBox({0, 1, 0}, Color::red());
    Frames(3);
    const RenderStats& st = RenderSystem::stats();
    // The frame number adds up over the three steps, while camerasRendered counts the last frame
    // alone: 2, not 6.
    EXPECT_EQ(st.frame, 3);
    EXPECT_EQ(st.camerasRendered, 2);
    EXPECT_EQ(st.drawCalls, 0);
    EXPECT_GE(st.renderersVisible, 1);
    EXPECT_EQ(cam->backgroundColor, Color(0.1f, 0.2f, 0.3f, 1));
    // With nothing drawn there are no pixels to read back, so the image is empty and a screenshot
    // reports failure.
    EXPECT_TRUE(RenderSystem::ReadPixels().rgba.empty());
    EXPECT_FALSE(RenderSystem::WriteScreenshot("/nonexistent/x.png"));
    // Queued between frames, the quad is counted by the next step and then dropped.
    RenderSystem::ui().AddQuad(Rect(0, 0, 10, 10), Color::white());
    Frames(1);
    EXPECT_EQ(RenderSystem::stats().uiCommands, 1);
    EXPECT_TRUE(RenderSystem::ui().empty()) << "the UI pass is emptied after each frame";
}

TEST_F(RenderPassStateTest, NullBackendSkipsCullingUnlessAsked) {
    // The fixture's renderer has culling switched on, so it is replaced by one that keeps the
    // default.
    RenderSystem::Shutdown();
    RenderConfig cfg;
    cfg.backend = RenderBackendKind::Null;
    cfg.headless = true;
    ASSERT_TRUE(RenderSystem::Init(cfg));
    MakeCamera();
    auto* r = MakeBox({0, 1, 0}, Color::red())->GetComponent<MeshRenderer>();
    bool told = false;
    r->AddWillRender(this, [&](Camera&) { told = true; });
    Frames(2);
    EXPECT_EQ(RenderSystem::stats().camerasRendered, 1);
    // Adding both counters shows that the box was not tested at all, rather than tested and
    // rejected.
    EXPECT_EQ(RenderSystem::stats().renderersVisible + RenderSystem::stats().renderersCulled, 0);
    EXPECT_FALSE(r->isVisible());
    EXPECT_FALSE(told);

    cfg.cullWithoutDrawing = true;
    // Init runs again over a live renderer; the camera, the box and its listener carry over into
    // the new configuration.
    ASSERT_TRUE(RenderSystem::Init(cfg));
    Frames(1);
    EXPECT_EQ(RenderSystem::stats().renderersVisible, 1);
    EXPECT_TRUE(r->isVisible());
    EXPECT_TRUE(told);
}

// One box is in view, one is far off on its own layer and one is behind the camera. Each step
// changes a single culling rule, so a changed result points to that rule.
TEST_F(RenderPassStateTest, CullingByMaskDistanceAndFrustum) {
    Camera* cam = MakeCamera({0, 2, -10});
    const int props = 9;
    GameObject* near = MakeBox({0, 1, 0}, Color::red());
    GameObject* far = MakeBox({0, 1, 90}, Color::blue());
    far->setLayer(props);
    GameObject* behind = MakeBox({0, 1, -40}, Color::green());
    auto* nearR = near->GetComponent<MeshRenderer>();
    auto* farR = far->GetComponent<MeshRenderer>();
    auto* behindR = behind->GetComponent<MeshRenderer>();

    Frames(1);
    EXPECT_TRUE(nearR->isVisible());
    // The far box is about 100 m away, well inside the 500 m far plane set by MakeCamera.
    EXPECT_TRUE(farR->isVisible());
    EXPECT_FALSE(behindR->isVisible()) << "outside the frustum";

    cam->layerCullDistances[props] = 60.0f;  // the far box is ~99 m away
    Frames(1);
    EXPECT_TRUE(nearR->isVisible());
    EXPECT_FALSE(farR->isVisible());
    // The far box and the one behind the camera.
    EXPECT_EQ(RenderSystem::stats().renderersCulled, 2);

    cam->layerCullDistances[props] = 0.0f;  // back to the far plane
    // Clears bit 9 alone, so the other layers stay visible. The distance limit is lifted first so
    // that only the mask can hide the far box.
    cam->cullingMask = ~(1u << props);
    Frames(1);
    EXPECT_FALSE(farR->isVisible());
    cam->cullingMask = LayerMask::Everything;
    // A disabled renderer must report itself invisible even though its box is still in view.
    nearR->setEnabled(false);
    Frames(1);
    EXPECT_FALSE(nearR->isVisible());
    EXPECT_TRUE(farR->isVisible());
}

TEST_F(RenderPassStateTest, StaticBatchingMergesByMaterialAndKeepsCulling) {
    MakeCamera({0, 2, -10});
    GameObject* root = GameObject::Create("Scenery");
    MaterialPtr grass = MakeMaterial(Shader::Lit, Color::green(), "grass");
    MaterialPtr rock = MakeMaterial(Shader::Lit, Color::gray(), "rock");
    MaterialPtr glass = MakeMaterial(Shader::Glass, Color(1, 1, 1, 0.3f), "glass");
    // Odd boxes get grass and even ones rock, which gives five of each, spread over x = 0 to 27.
    for (int i = 0; i < 10; ++i) {
        GameObject* b = MakeBox({static_cast<float>(i) * 3.0f, 0, 10}, Color::white());
        b->transform()->SetParent(root->transform());
        b->GetComponent<MeshRenderer>()->setSharedMaterial(i % 2 ? grass : rock);
    }
    GameObject* window = MakeBox({0, 3, 10}, Color::white());
    window->transform()->SetParent(root->transform());
    window->GetComponent<MeshRenderer>()->setSharedMaterial(glass);

    // One batch for grass and one for rock; the glass box is left out of the count.
    EXPECT_EQ(StaticBatching::Combine(root, 1000.0f), 2);
    Frames(1);
    // Two batches plus the transparent box that stays on its own.
    EXPECT_EQ(RenderSystem::stats().renderersVisible, 3);
    int batched = 0;
    // The search also returns the window and the new batch objects, and none of these may be
    // marked as batched.
    for (auto* r : root->GetComponentsInChildren<MeshRenderer>()) batched += r->staticBatched() ? 1 : 0;
    EXPECT_EQ(batched, 10);
    Transform* batch = nullptr;
    // Keeps the last batch found. Either one will do, because both hold five boxes.
    for (Transform* t : root->transform()->children())
        if (t->gameObject()->name().rfind("StaticBatch", 0) == 0) batch = t;
    ASSERT_NE(batch, nullptr);
    const Mesh& m = *batch->GetComponent<MeshFilter>()->sharedMesh();
    // A box has 6 faces with 4 vertices and 6 indices each: 24 vertices and 36 indices.
    EXPECT_EQ(m.vertexCount(), 5 * 24);
    EXPECT_EQ(m.triangles.size(), 5u * 36u);
    // Vertices are in the root's space at the boxes' places.
    EXPECT_GE(m.bounds().max().x, 13.0f);
}

// Quads that follow each other with the same texture, clip and blend share one draw command; a
// change in one of them starts another.
TEST_F(RenderPassStateTest, WidgetRenderBatchMergesRunsAndSplitsOnStateChange) {
    WidgetRenderBatch ui;
    auto tex = std::shared_ptr<Texture>(Texture2D::whiteTexture());
    Rect clip(0, 0, 50, 50);
    ui.AddQuad(Rect(0, 0, 10, 10), Color::white(), tex);
    ui.AddQuad(Rect(10, 0, 10, 10), Color::red(), tex);
    ASSERT_EQ(ui.commands().size(), 1u);
    // Two quads of six indices each.
    EXPECT_EQ(ui.commands()[0].indexCount, 12u);
    // From here each call changes one thing: this one adds a clip, the next drops the texture and
    // the last switches the blend, giving 1 + 3 = 4 commands.
    ui.AddQuad(Rect(10, 0, 10, 10), Color::red(), tex, Rect(0, 0, 1, 1), &clip);
    ui.AddQuad(Rect(10, 0, 10, 10), Color::red(), nullptr, Rect(0, 0, 1, 1), &clip);
    ui.AddQuad(Rect(10, 0, 10, 10), Color::red(), nullptr, Rect(0, 0, 1, 1), &clip, WidgetBlend::Additive);
    EXPECT_EQ(ui.commands().size(), 4u);
    EXPECT_TRUE(ui.commands()[1].clipped);
    // Indices past the given vertices are clamped instead of reading beyond them.
    WidgetVertex v[3] = {};
    // Index 7 is out of range for three vertices.
    const uint32_t idx[3] = {0, 1, 7};
    ui.AddTriangles(v, 3, idx, 3, nullptr);
    EXPECT_LT(ui.indices().back(), ui.vertices().size());
    ui.Clear();
    EXPECT_TRUE(ui.empty());
    EXPECT_TRUE(ui.vertices().empty());
}

// The frame number is padded to six digits and put before the extension, so 120 becomes _000120. A
// name without an extension gains .png, and a dot in a folder name, as in out.d, does not count as
// one.
TEST_F(RenderPassStateTest, NumberedScreenshotPaths) {
    struct Case {
        const char* pattern;
        int frame;
        const char* expected;
    };
    const Case cases[] = {{"shot.png", 120, "shot_000120.png"},
                          {"out/frames/f.png", 7, "out/frames/f_000007.png"},
                          {"out.d/frame", 3, "out.d/frame_000003.png"},
                          {"noext", 1, "noext_000001.png"}};
    for (const Case& c : cases) EXPECT_EQ(RenderSystem::NumberedPath(c.pattern, c.frame), c.expected);
}

TEST_F(RenderPassStateTest, FlythroughFollowsTheCircuit) {
    GameObject* circuit = GameObject::Create("Circuit");
    circuit->setTag("WaypointCircuit");
    const Vector3 pts[] = {{0, 0, 0}, {100, 0, 0}, {100, 0, 100}, {0, 0, 100}};
    // The order in which the children are created is the order of the route.
    for (Vector3 p : pts) GameObject::Create("wp", circuit->transform())->transform()->setPosition(p);
    Camera* cam = MakeCamera();
    auto* fly = cam->gameObject()->AddComponent<FlythroughCamera>();
    fly->speed = 60.0f;
    fly->height = 5.0f;
    // The route is checked only after a frame has run with the component in place.
    Frames(1);
    ASSERT_EQ(fly->route().size(), 4u);
    // Four legs of 100 m, including the one that closes the loop.
    EXPECT_FLOAT_EQ(fly->length(), 400.0f);
    // 100 m use up the first leg and the other 50 m lie on the second. At 450 m the full lap of
    // 400 is taken off, leaving 50 m on the first leg.
    EXPECT_EQ(fly->PointAt(150.0f), Vector3(100, 0, 50));
    EXPECT_EQ(fly->PointAt(450.0f), Vector3(50, 0, 0)) << "wraps round the loop";
    Frames(60);
    // About a second at 60 m/s along the first leg, looking along it.
    Vector3 p = cam->transform()->position();
    EXPECT_NEAR(p.x, 60.0f, 3.0f);
    EXPECT_NEAR(p.y, 5.0f, 0.5f);
    EXPECT_GT(cam->transform()->forward().x, 0.9f);
}

TEST_F(RenderPassStateTest, WillRenderListenersMayRenderAnotherCamera) {
    // A planar reflection renders a hidden camera while the main camera is about to draw the surface.
    Camera* cam = MakeCamera();
    Camera* mirror = MakeCamera({0, -2, -10}, "Untagged");
    // Disabled, so it renders only when the listener calls Render().
    mirror->setEnabled(false);
    mirror->setTargetTexture(std::make_shared<RenderTexture>(32, 32, 16));
    for (int i = 0; i < 20; ++i) MakeBox({static_cast<float>(i % 5) * 3 - 6, 1, static_cast<float>(i / 5) * 3}, Color::red());
    auto* surface = MakeBox({0, 0, 5}, Color::gray(), {10, 0.1f, 10})->GetComponent<MeshRenderer>();
    std::vector<Camera*> seenBy;
    surface->AddWillRender(this, [&](Camera& c) {
        seenBy.push_back(&c);
        // The mirror's own pass notifies this listener too; without the second test it would
        // render itself again without end.
        if (Camera::current() == &c && &c != mirror) mirror->Render();
    });
    Frames(1);
    ASSERT_EQ(seenBy.size(), 2u) << "the main camera, then the mirror camera inside it";
    EXPECT_EQ(seenBy[0], cam);
    EXPECT_EQ(seenBy[1], mirror);
    EXPECT_EQ(RenderSystem::stats().camerasRendered, 2);
    // Both cameras see the 20 boxes and the surface, and the nested pass adds to the same frame's
    // totals.
    EXPECT_EQ(RenderSystem::stats().renderersVisible, 2 * 21);
    surface->RemoveWillRender(this);
    // With the listener gone nothing triggers the mirror, so one camera is left.
    Frames(1);
    EXPECT_EQ(RenderSystem::stats().camerasRendered, 1);
}
