#include <stb_image.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "RenderFixture.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Texture2D.h"
#include "tests/support/TempDirectory.h"

namespace {
struct Rgb {
    int r, g, b;
};
Rgb PixelAt(const Image& img, float x, float y) {
    int ix = std::clamp(static_cast<int>(x), 0, img.width - 1), iy = std::clamp(static_cast<int>(y), 0, img.height - 1);
    const uint8_t* p = img.at(ix, iy);
    return {p[0], p[1], p[2]};
}
bool IsRed(Rgb c) { return c.r > 150 && c.g < 80 && c.b < 80; }
bool IsBlue(Rgb c) { return c.b > 150 && c.r < 80 && c.g < 80; }
}  // namespace

/// Real frames on the GL backend, offscreen (Mesa's software GL through SDL's offscreen driver).
class GLFrameTest : public RenderFixture {
protected:
    RenderBackendKind Backend() const override { return RenderBackendKind::GL; }
};

TEST_F(GLFrameTest, FrameShowsTheObjectWhereTheCameraPoints) {
    Camera* cam = MakeCamera({0, 2, -10});
    MakeSun();
    GameObject* ground = GameObject::Create("Ground");
    ground->AddComponent<MeshFilter>(PrimitiveMesh::Plane(200, 200));
    ground->AddComponent<MeshRenderer>(MakeMaterial(Shader::Lit, Color(0.4f, 0.4f, 0.4f), "ground"));
    GameObject* red = MakeBox({0, 2, 0}, Color::red());
    GameObject* blue = MakeBox({5, 2, 0}, Color::blue());
    Frames(1);
    Image img = RenderSystem::ReadPixels();
    ASSERT_EQ(img.width, 160);
    ASSERT_EQ(img.height, 120);

    // The red box straight ahead fills the centre; the blue one is where the camera maths says.
    EXPECT_TRUE(IsRed(PixelAt(img, 80, 60)));
    Vector3 bs = cam->WorldToScreenPoint(blue->transform()->position());
    EXPECT_GT(bs.x, 100.0f) << "right of the camera is right on screen";
    EXPECT_TRUE(IsBlue(PixelAt(img, bs.x, bs.y)));
    Vector3 rs = cam->WorldToScreenPoint(red->transform()->position() + Vector3(0, 0.9f, -1));
    EXPECT_TRUE(IsRed(PixelAt(img, rs.x, rs.y)));
    // Sky at the top (bluish, brighter than the ground), lit grey ground at the bottom.
    Rgb sky = PixelAt(img, 5, 117), floor = PixelAt(img, 5, 3);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_NEAR(floor.r, floor.g, 12);
    EXPECT_GT(floor.r, 40);
    EXPECT_GT(sky.b, floor.b);

    // Turned away, the centre no longer shows the box.
    cam->transform()->setRotation(Quaternion::Euler(0, 180, 0));
    Frames(1);
    EXPECT_FALSE(IsRed(PixelAt(RenderSystem::ReadPixels(), 80, 60)));
}

TEST_F(GLFrameTest, RenderTextureRoundTrip) {
    MakeSun();
    // An off-screen camera draws a red box on green into a texture...
    auto rt = std::make_shared<RenderTexture>(64, 48, 16);
    Camera* off = MakeCamera({0, 0, -50}, "Untagged");
    off->setTargetTexture(rt);
    off->clearFlags = CameraClearFlags::SolidColor;
    off->backgroundColor = Color::green();
    off->depth = -1;
    const int hidden = 8;
    off->cullingMask = 1u << hidden;
    GameObject* box = MakeBox({0, 0, -40}, Color::red());
    box->setLayer(hidden);

    // ...which a quad in front of the main camera shows.
    Camera* cam = MakeCamera({0, 0, 0});
    cam->cullingMask = ~(1u << hidden);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* quad = GameObject::Create("Screen");
    quad->transform()->SetPositionAndRotation({0, 0, 3}, Quaternion::Euler(-90, 0, 0));
    quad->AddComponent<MeshFilter>(PrimitiveMesh::Plane(4, 4));
    MaterialPtr blit = MakeMaterial(Shader::Blit, Color::white(), "blit");
    blit->SetTexture("_MainTex", rt);
    quad->AddComponent<MeshRenderer>(blit);

    Frames(1);
    Image tex = RenderSystem::ReadPixels(*rt);
    ASSERT_EQ(tex.width, 64);
    EXPECT_TRUE(IsRed(PixelAt(tex, 32, 24)));
    Rgb corner = PixelAt(tex, 1, 1);
    EXPECT_GT(corner.g, 200);
    EXPECT_LT(corner.r, 50);

    Image screen = RenderSystem::ReadPixels();
    EXPECT_TRUE(IsRed(PixelAt(screen, 80, 60))) << "the texture's centre shows on screen";
    Vector3 edge = cam->WorldToScreenPoint({1.8f, 1.8f, 3});
    EXPECT_GT(PixelAt(screen, edge.x, edge.y).g, 200) << "its green border too";
    Rgb outside = PixelAt(screen, 2, 2);
    EXPECT_LT(outside.r + outside.g + outside.b, 30);

    // Releasing frees the storage; the next frame rebuilds it and draws again.
    rt->Release();
    EXPECT_FALSE(rt->IsCreated());
    Frames(1);
    EXPECT_TRUE(rt->IsCreated());
    EXPECT_TRUE(IsRed(PixelAt(RenderSystem::ReadPixels(*rt), 32, 24)));
}

TEST_F(GLFrameTest, CullDistanceHidesAFarObject) {
    Camera* cam = MakeCamera({0, 2, -10});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    const int props = 9;
    GameObject* far = MakeBox({0, 2, 60}, Color::red(), {8, 8, 8});
    far->setLayer(props);
    Frames(1);
    ASSERT_TRUE(IsRed(PixelAt(RenderSystem::ReadPixels(), 80, 60)));
    cam->layerCullDistances[props] = 40.0f;
    Frames(1);
    Rgb c = PixelAt(RenderSystem::ReadPixels(), 80, 60);
    EXPECT_LT(c.r, 20);
    // Other layers keep the far plane.
    far->setLayer(0);
    Frames(1);
    EXPECT_TRUE(IsRed(PixelAt(RenderSystem::ReadPixels(), 80, 60)));
}

TEST_F(GLFrameTest, DynamicMeshParticlesAndUIShowUp) {
    Camera* cam = MakeCamera({0, 2, -10});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::black();
    GameObject* box = MakeBox({0, 2, 0}, Color::white());
    MeshPtr mesh = box->GetComponent<MeshFilter>()->mesh();
    mesh->MarkDynamic();
    for (Color& c : mesh->colors) c = Color::red();
    mesh->MarkChanged();
    Frames(1);
    EXPECT_TRUE(IsRed(PixelAt(RenderSystem::ReadPixels(), 80, 60)));
    for (Color& c : mesh->colors) c = Color::blue();
    mesh->MarkChanged();
    Frames(1);
    EXPECT_TRUE(IsBlue(PixelAt(RenderSystem::ReadPixels(), 80, 60))) << "the changed colours were uploaded";

    // Additive yellow particles left of the box.
    GameObject* fx = GameObject::Create("Sparks");
    fx->transform()->setPosition({-4, 2, 0});
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->material = MakeMaterial(Shader::ParticleAdditive, Color::white(), "sparks");
    ps->setEmissionRate(0);
    ps->setStartSpeed(0);
    ps->setStartSize(1.5f);
    ps->setStartLifetime(10);
    ps->setStartColor(Color::yellow());
    ps->Emit(5);
    // The UI pass: a green square clipped to its lower half, bottom-left.
    Rect clip(0, 0, 40, 10);
    RenderSystem::ui().AddQuad(Rect(5, 5, 20, 20), Color::green(), nullptr, Rect(0, 0, 1, 1), &clip);
    Frames(1);
    Image img = RenderSystem::ReadPixels();
    Vector3 sp = cam->WorldToScreenPoint({-4, 2, 0});
    Rgb spark = PixelAt(img, sp.x, sp.y);
    EXPECT_GT(spark.r, 150);
    EXPECT_GT(spark.g, 150);
    EXPECT_EQ(RenderSystem::stats().particlesDrawn, 5);
    Rgb inClip = PixelAt(img, 10, 7), outClip = PixelAt(img, 10, 15);
    EXPECT_GT(inClip.g, 200);
    EXPECT_LT(outClip.g, 30);
}

TEST_F(GLFrameTest, ScreenshotsArePngFiles) {
    MakeCamera();
    MakeSun();
    MakeBox({0, 2, 0}, Color::red());
    TempDirectory dir;
    std::string single = (dir.path() / "frame.png").string();
    RenderSystem::RequestScreenshot(single);
    RenderSystem::SetScreenshotEvery(2, (dir.path() / "seq.png").string());
    Frames(4);
    RenderSystem::SetScreenshotEvery(0, "");
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "seq_000002.png"));
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "seq_000004.png"));
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "seq_000003.png"));
    int w = 0, h = 0, n = 0;
    unsigned char* px = stbi_load(single.c_str(), &w, &h, &n, 4);
    ASSERT_NE(px, nullptr);
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    // PNG rows are top-down: the middle is the red box, the top row is sky.
    const unsigned char* mid = px + (60 * w + 80) * 4;
    EXPECT_TRUE(IsRed({mid[0], mid[1], mid[2]}));
    EXPECT_GT(px[2], px[0]) << "sky on the top row";
    stbi_image_free(px);
    EXPECT_FALSE(RenderSystem::WriteScreenshot((dir.path() / "missing" / "x.png").string()));
}

// Nothing is presented offscreen, so nothing else bounds how many frames the driver queues:
// the memory of a long headless run must level off instead of growing with every frame.
TEST_F(GLFrameTest, LongOffscreenRunDoesNotQueueFrames) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the sanitizer's allocator holds on to freed memory, so resident size tells nothing";
#endif
    auto residentMb = [] {
        long pages = 0, resident = 0;
        if (FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
            std::fclose(f);
        }
        return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
    };
    MakeCamera();
    MakeSun();
    // A mesh re-uploaded every frame, as tyre marks and particles are: every frame left queued
    // holds on to its copy of the data.
    auto mesh = std::make_shared<Mesh>();
    constexpr uint32_t kGrid = 128;
    for (uint32_t z = 0; z < kGrid; ++z)
        for (uint32_t x = 0; x < kGrid; ++x) mesh->vertices.push_back({x * 0.1f - 6.4f, 0, z * 0.1f});
    for (uint32_t z = 0; z + 1 < kGrid; ++z)
        for (uint32_t x = 0; x + 1 < kGrid; ++x) {
            const auto i = static_cast<uint32_t>(z * kGrid + x);
            mesh->triangles.insert(mesh->triangles.end(), {i, i + kGrid, i + 1, i + 1, i + kGrid, i + kGrid + 1});
        }
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();
    mesh->MarkDynamic();
    GameObject* sheet = GameObject::Create("Sheet");
    sheet->AddComponent<MeshFilter>(mesh);
    sheet->AddComponent<MeshRenderer>(MakeMaterial(Shader::Unlit, Color::red(), "sheet"));
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            mesh->MarkChanged();
            Frames(1);
        }
    };
    frames(20);
    const double before = residentMb();
    frames(100);
    const double grown = residentMb() - before;
    EXPECT_LT(grown, 16.0) << "resident memory grew by " << grown << " MB over 100 frames";
}
