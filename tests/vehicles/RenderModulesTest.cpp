// The camera rendering module (half-width world target, the final quad's size, cull distance)
// and the planar reflection: matrices, the recursion guard, the texture and the camera table.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Transform.h"
#include "tests/engine/render/RenderFixture.h"
#include "vehicles/camera/CameraFov.h"
#include "vehicles/camera/CameraRenderingManager.h"
#include "vehicles/camera/CullDistance.h"
#include "vehicles/render/PlanarRealtimeReflection.h"

namespace {
using KelLib::CameraModule::CameraFov;
using KelLib::CameraModule::InterlacedRendering::CameraRenderingManager;
using KelLib::CameraModule::InterlacedRendering::RenderingQuality;

// Sets up a 1280 x 720 screen, from which the expected sizes below follow, with a world, a
// particle and a final camera. The quad is a child of the final camera and shows the composed
// picture.
class CameraRenderingTest : public RenderFixture {
protected:
    Camera* world = nullptr;
    Camera* particles = nullptr;
    Camera* final = nullptr;
    MeshRenderer* quad = nullptr;

    void SetUp() override {
        RenderFixture::SetUp();
        RenderSystem::SetScreenSize(1280, 720);
        world = MakeCamera();
        particles = MakeCamera({0, 2, -10}, "Untagged");
        final = MakeCamera({0, -1000, 0}, "Untagged");
        GameObject* q = GameObject::Create("Quad", final->transform());
        q->AddComponent<MeshFilter>(PrimitiveMesh::Quad());
        quad = q->AddComponent<MeshRenderer>();
    }
    // Builds a manager on the shared cameras. Without particles cameraFX stays unset, and the
    // Ultra material is left unset in either case, which the quality fallback test relies on.
    CameraRenderingManager* Manager(bool withParticles, uint8_t divide = 4) {
        GameObject* go = GameObject::Create("Rendering");
        // The object stays inactive until the fields are filled, so the manager wakes with its
        // cameras, divide and materials in place.
        go->SetActive(false);
        auto* m = go->AddComponent<CameraRenderingManager>();
        m->camera3D = world;
        if (withParticles) m->cameraFX = particles;
        m->cameraFinal = final;
        m->particleTexDivide = divide;
        m->frameBufferNormal = MakeMaterial(Shader::Blit, Color::white(), "normal");
        m->frameBufferHigh = MakeMaterial(Shader::Blit, Color::white(), "high");
        go->SetActive(true);
        return m;
    }
};

TEST_F(CameraRenderingTest, WorldRendersAtHalfWidthWithTheScreensAspect) {
    struct Case {
        uint8_t divide;
        // The particle target is the 640 x 720 world target divided on both axes, with fractions
        // dropped: 640 / 3 = 213.3 gives 213, and 720 / 3 gives 240.
        int particleW, particleH;
    } cases[] = {{4, 160, 180}, {3, 213, 240}, {0, 640, 720}};  // a divide of 0 counts as 1
    for (const Case& c : cases) {
        CameraRenderingManager* m = Manager(true, c.divide);
        ASSERT_TRUE(m->Ready());
        ASSERT_TRUE(world->targetTexture());
        EXPECT_EQ(world->targetTexture()->width(), 640);
        EXPECT_EQ(world->targetTexture()->height(), 720);
        EXPECT_EQ(world->targetTexture()->depth(), 16);
        EXPECT_EQ(world->targetTexture()->filterMode, FilterMode::Point);
        // The target's own ratio is 640 / 720 = 0.89, so the camera needs the screen's 1.78 set on
        // it or the picture would look stretched once spread over the full width.
        EXPECT_NEAR(world->aspect(), 1280.0f / 720.0f, 1e-5f) << "the half-width target keeps the screen's aspect";
        ASSERT_TRUE(particles->targetTexture());
        EXPECT_EQ(particles->targetTexture()->width(), c.particleW) << "divide " << int(c.divide);
        EXPECT_EQ(particles->targetTexture()->height(), c.particleH);
        EXPECT_EQ(particles->targetTexture()->depth(), 0);
        MaterialPtr shown = quad->sharedMaterial();
        // No quality has been chosen yet, so this also pins High as the starting quality.
        ASSERT_EQ(shown, m->frameBufferHigh);
        EXPECT_EQ(shown->GetTexture("_MainTex"), world->targetTexture());
        EXPECT_EQ(shown->GetTexture("_ParticleTex"), particles->targetTexture());
        // 320 is half the world target's width and is the same in all three cases, so it does not
        // depend on the particle divide.
        EXPECT_FLOAT_EQ(shown->GetTextureScale("_ScanlineTex").x, 320.0f);
        // Destroyed at once, because the next round puts a new manager on the same cameras and
        // quad.
        Object::DestroyImmediate(m->gameObject());
    }
}

TEST_F(CameraRenderingTest, QualityFallsBackToNormalAndDisablingReleasesTheTargets) {
    CameraRenderingManager* m = Manager(false);
    EXPECT_FALSE(particles->targetTexture()) << "no particle camera, no particle target";
    // The fallback goes to Normal even though a High material is set and was in use until now.
    m->ChangeQuality(static_cast<int>(RenderingQuality::Ultra));  // no Ultra material
    EXPECT_EQ(quad->sharedMaterial(), m->frameBufferNormal);
    m->ChangeQuality(static_cast<int>(RenderingQuality::Normal));
    EXPECT_EQ(quad->sharedMaterial(), m->frameBufferNormal);
    // Holding the pointer keeps the old texture object alive after the manager drops it, so its
    // release can be checked and its address cannot be reused by the new target.
    const RenderTexturePtr before = m->mainTexture;
    m->setEnabled(false);
    EXPECT_FALSE(world->targetTexture());
    EXPECT_FALSE(before->IsCreated());
    // The screen changes while the manager is disabled; the new width of 800 / 2 = 400 shows that
    // the size is read again on enabling.
    RenderSystem::SetScreenSize(800, 600);
    m->setEnabled(true);
    ASSERT_TRUE(world->targetTexture());
    EXPECT_NE(world->targetTexture(), before) << "re-enabling builds new targets for the screen";
    EXPECT_EQ(world->targetTexture()->width(), 400);
}

TEST_F(CameraRenderingTest, AbsentCamerasAreSkipped) {
    GameObject* go = GameObject::Create("Rendering");
    go->SetActive(false);
    auto* m = go->AddComponent<CameraRenderingManager>();
    m->frameBufferNormal = MakeMaterial(Shader::Blit, Color::white(), "normal");
    go->SetActive(true);
    // With no camera assigned the manager is not ready, and it does not pick up the world camera
    // that exists in the scene.
    EXPECT_FALSE(m->Ready());
    Frames(2);
    EXPECT_FALSE(world->targetTexture());
}

TEST_F(CameraRenderingTest, QuadCoversTheViewAndCullDistanceLimitsLayerNine) {
    final->fieldOfView = 60;
    final->setAspect(16.0f / 9.0f);
    auto* fov = quad->gameObject()->AddComponent<CameraFov>();
    final->transform()->setRotation(Quaternion::Euler(0, 40, 10));  // the cover is measured unrotated
    Frames(1);
    // The height of the view 0.06 in front of a 60 degree camera: 2 * 0.06 * tan(30) = 0.0693. At
    // 16:9 the width is 0.1232, and the quad's scale adds a margin of 1.2, giving 0.1478.
    const float h = 2.0f * 0.06f * std::tan(30.0f * Math::Deg2Rad);
    EXPECT_NEAR(fov->originalSize.y, h, 1e-4f);
    EXPECT_NEAR(fov->originalSize.x, h * 16.0f / 9.0f, 1e-4f);
    EXPECT_NEAR(quad->transform()->localScale().x, h * 16.0f / 9.0f * 1.2f, 1e-4f);
    EXPECT_NEAR(quad->transform()->localPosition().z, 0.06f, 1e-6f);
    EXPECT_NEAR(final->transform()->eulerAngles().y, 40.0f, 1e-3f) << "the camera's rotation is restored";

    world->gameObject()->AddComponent<KelLib::CamerModule::CullDistance>();
    Frames(1);
    for (int l = 0; l < 32; ++l) EXPECT_FLOAT_EQ(world->layerCullDistances[static_cast<size_t>(l)], l == 9 ? 200.0f : 0.0f);
}

class ReflectionTest : public RenderFixture {
protected:
    // Makes a 20 x 20 mirror plane whose unrotated surface faces up. The resolution is set after
    // the component is added but before a frame runs, in time for the first texture.
    PlanarRealtimeReflection* Mirror(Vector3 pos, Quaternion rot, int resolution = 64) {
        GameObject* go = GameObject::Create("Mirror");
        // Layer 4 is the bit that the culling mask check looks for.
        go->setLayer(4);
        go->transform()->SetPositionAndRotation(pos, rot);
        go->AddComponent<MeshFilter>(PrimitiveMesh::Plane(20, 20));
        go->AddComponent<MeshRenderer>(MakeMaterial(Shader::Reflective, Color::white(), "mirror"));
        auto* r = go->AddComponent<PlanarRealtimeReflection>();
        r->m_TextureResolution = resolution;
        return r;
    }
};

TEST_F(ReflectionTest, ReflectionMatrixMirrorsPointsInThePlane) {
    struct Case {
        // The plane holds a unit normal n and a distance d, with n.p + d = 0 on the surface, and a
        // point moves to p - 2(n.p + d)n. For y = 1 the point at height 3 gives 3 - 2 * (3 - 1) =
        // -1; for the tilted plane n.p is 1, so the point lands on its own negative.
        Vector4 plane;
        Vector3 point, mirrored;
    } cases[] = {
        {{0, 1, 0, 0}, {1, 2, 3}, {1, -2, 3}},
        {{0, 1, 0, -1}, {1, 3, 3}, {1, -1, 3}},  // the plane y = 1
        {{1, 0, 0, 2}, {0, 5, 0}, {-4, 5, 0}},   // the plane x = -2
        {{0.6f, 0.8f, 0, 0}, {0.6f, 0.8f, 0}, {-0.6f, -0.8f, 0}},
    };
    for (const Case& c : cases) {
        const Vector3 p = PlanarRealtimeReflection::CalculateReflectionMatrix(c.plane).MultiplyPoint(c.point);
        EXPECT_NEAR(p.x, c.mirrored.x, 1e-5f);
        EXPECT_NEAR(p.y, c.mirrored.y, 1e-5f);
        EXPECT_NEAR(p.z, c.mirrored.z, 1e-5f);
    }
}

TEST_F(ReflectionTest, ObliqueProjectionPutsTheClipPlaneOnTheNearPlane) {
    Camera* cam = MakeCamera({0, 3, -10});
    cam->transform()->setRotation(Quaternion::Euler(15, 0, 0));
    const Matrix4x4 view = cam->worldToCameraMatrix();
    // The ground plane y = 0, facing up, expressed in the camera's space, where the oblique
    // projection expects it.
    const Vector4 clip = PlanarRealtimeReflection::CameraSpacePlane(view, {0, 0, 0}, Vector3::up(), 1.0f, 0.0f);
    const Matrix4x4 proj = PlanarRealtimeReflection::CalculateObliqueMatrix(cam->projectionMatrix(), clip);
    for (Vector3 onPlane : {Vector3{0, 0, 5}, Vector3{3, 0, 20}, Vector3{-2, 0, 8}}) {
        const Vector4 c = proj * (view * Vector4(onPlane, 1));
        // Depth is compared after dividing by w, where -1 is the near plane. The three points
        // differ in distance and sideways offset, so the whole surface has to map there and not
        // just one spot.
        EXPECT_NEAR(c.z / c.w, -1.0f, 1e-3f) << "points of the surface lie on the near plane";
    }
    // A point 2 above the ground must stay strictly inside the depth range; with the plane facing
    // the wrong way it would be clipped instead.
    const Vector4 above = proj * (view * Vector4({0, 2, 10}, 1));
    EXPECT_GT(above.z / above.w, -1.0f);
    EXPECT_LT(above.z / above.w, 1.0f);
}

TEST_F(ReflectionTest, FacingMirrorsDoNotRenderEachOtherAgain) {
    Camera* cam = MakeCamera({0, 5, -30});
    // The camera looks level from halfway between the surfaces, so both are in view, and each also
    // lies in front of the other.
    cam->transform()->LookAt({0, 5, 0});
    MakeBox({0, 5, 0}, Color::red());
    PlanarRealtimeReflection* floor = Mirror({0, 0, 0}, Quaternion::identity());
    // Turned by 180 degrees about x, so the reflecting side faces down at the floor.
    PlanarRealtimeReflection* ceiling = Mirror({0, 10, 0}, Quaternion::Euler(180, 0, 0));
    Frames(1);
    // One view plus two mirror renders. Without the guard, the render for one surface would start
    // another for the surface facing it.
    EXPECT_EQ(RenderSystem::stats().camerasRendered, 3) << "the view, and one mirror render per surface";
    // The flag has to be down again after the frame, or later reflections would be taken for
    // nested ones and skipped.
    EXPECT_FALSE(PlanarRealtimeReflection::insideRendering());
    EXPECT_EQ(floor->reflectionCameraCount(), 1);
    EXPECT_EQ(ceiling->reflectionCameraCount(), 1);
    Camera* mirrorCam = floor->ReflectionCameraFor(*cam);
    ASSERT_TRUE(mirrorCam);
    EXPECT_EQ(mirrorCam->cullingMask & (1u << 4), 0u) << "surfaces are left out of their reflection";
    EXPECT_EQ(mirrorCam->targetTexture(), floor->reflectionTexture());
    EXPECT_FALSE(mirrorCam->invertCulling) << "culling is restored after the render";
    // Mirrored in the floor, the viewer at height 5 would sit at -5, so 5 shows that the move was
    // undone.
    EXPECT_NEAR(mirrorCam->transform()->position().y, 5.0f, 1e-4f) << "put back at the viewer's position";
    const MaterialPtr m = floor->GetComponent<MeshRenderer>()->sharedMaterial();
    EXPECT_EQ(m->GetTexture("_ReflectionTex"), floor->reflectionTexture());
}

TEST_F(ReflectionTest, SurfacesThatCannotDrawCostNothing) {
    Camera* cam = MakeCamera({0, 5, -30});
    cam->transform()->LookAt({0, 0, 0});
    PlanarRealtimeReflection* disabled = Mirror({0, 0, 0}, Quaternion::identity());
    disabled->GetComponent<MeshRenderer>()->setEnabled(false);
    PlanarRealtimeReflection* flat = Mirror({0, 0, 5}, Quaternion::identity());
    flat->transform()->setLocalScale({1, 0, 1});  // a zero scale skips the update
    PlanarRealtimeReflection* bare = Mirror({0, 0, -5}, Quaternion::identity());
    // An empty material list leaves the renderer enabled but with nothing to put the reflection
    // texture on.
    bare->GetComponent<MeshRenderer>()->setSharedMaterials({});
    Frames(2);
    for (auto* r : {disabled, flat, bare}) {
        EXPECT_FALSE(r->reflectionTexture());
        EXPECT_EQ(r->reflectionCameraCount(), 0);
    }
    // The count covers the last frame alone: two frames ran and it is still 1, the view itself.
    EXPECT_EQ(RenderSystem::stats().camerasRendered, 1);
}

TEST_F(ReflectionTest, ResolutionChangeRebuildsTheTextureOnceAndDeadViewersAreDropped) {
    Camera* cam = MakeCamera({0, 5, -30});
    cam->transform()->LookAt({0, 0, 0});
    PlanarRealtimeReflection* floor = Mirror({0, 0, 0}, Quaternion::identity(), 64);
    Frames(1);
    // Kept in a shared pointer so the old texture stays alive and the comparison with the rebuilt
    // one cannot be fooled by a reused address.
    const RenderTexturePtr first = floor->reflectionTexture();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->width(), 64);
    // The new value takes effect at the next render; nothing has to be called.
    floor->m_TextureResolution = 128;
    Frames(1);
    const RenderTexturePtr second = floor->reflectionTexture();
    ASSERT_NE(second, first);
    EXPECT_EQ(second->width(), 128);
    EXPECT_EQ(second->height(), 128);
    Frames(1);
    EXPECT_EQ(floor->reflectionTexture(), second) << "rebuilt once, not every frame";

    // Each viewer has its own mirror camera, so a second one raises the count to 2.
    Camera* other = MakeCamera({5, 5, -30});
    other->transform()->LookAt({0, 0, 0});
    Frames(1);
    EXPECT_EQ(floor->reflectionCameraCount(), 2);
    // The entry of a dead viewer goes during a later frame, so the count is read after one more
    // has run.
    Object::DestroyImmediate(cam->gameObject());
    Frames(1);
    EXPECT_EQ(floor->reflectionCameraCount(), 1) << "the destroyed viewer's camera is dropped";
    // Disabling drops the remaining camera and the texture at once, with no frame in between.
    floor->setEnabled(false);
    EXPECT_EQ(floor->reflectionCameraCount(), 0);
    EXPECT_FALSE(floor->reflectionTexture());
}

// A real frame: a red box above a mirror floor shows red in the reflection texture.
class ReflectionGLTest : public ReflectionTest {
protected:
    // The pixel checks need images that are really drawn, so this fixture asks for the GL backend.
    RenderBackendKind Backend() const override { return RenderBackendKind::GL; }
};

TEST_F(ReflectionGLTest, MirrorImageShowsWhatStandsAboveTheSurface) {
    Camera* cam = MakeCamera({0, 4, -12});
    cam->transform()->LookAt({0, 0, 0});
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::blue();
    MakeBox({0, 2, 0}, Color::red(), {3, 3, 3});
    PlanarRealtimeReflection* floor = Mirror({0, 0, 0}, Quaternion::identity(), 128);
    floor->GetComponent<MeshRenderer>()->sharedMaterial()->SetFloat("_Reflection", 1.0f);
    Frames(2);
    ASSERT_TRUE(floor->reflectionTexture());
    const Image img = RenderSystem::ReadPixels(*floor->reflectionTexture());
    ASSERT_EQ(img.width, 128);
    int red = 0, blue = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.at(x, y);
            // The limits are loose so that shading may darken the red. A blue pixel is tested
            // without its green channel, and no pixel can count as both.
            if (p[0] > 150 && p[1] < 80 && p[2] < 80) ++red;
            if (p[2] > 150 && p[0] < 80) ++blue;
        }
    // 200 is little more than 1% of the 128 x 128 = 16384 pixels, so the exact outline of the box
    // does not matter.
    EXPECT_GT(red, 200) << "the box is mirrored";
    EXPECT_GT(blue, 200) << "and the background around it";
    // The frame itself: below the box, on the floor, the mirror image is red too.
    const Image frame = RenderSystem::ReadPixels();
    // The box spans heights 0.5 to 3.5 and its front face is at z = -1.5. The view ray from {0, 4,
    // -12} to this floor point bounces upwards and meets that face at a height of 1.5 * 4 / 9 =
    // 0.67, so the pixel must be red.
    const Vector3 s = cam->WorldToScreenPoint({0, 0, -3.0f});
    const uint8_t* p = frame.at(static_cast<int>(s.x), static_cast<int>(s.y));
    EXPECT_GT(p[0], 150) << "the floor in front of the box mirrors it";
    EXPECT_LT(p[2], 100);
}

}  // namespace
