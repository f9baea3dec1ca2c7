/*
 * Checks the camera's conversions between world, screen and viewport points, its pixel rectangle
 * and aspect, matrix overrides, and the list of active cameras. The expected numbers rest on the
 * fixture's 160x120 target, unless a test gives the camera a render texture. Camera values are
 * read back straight after they are set, with no frame rendered in between, so derived values such
 * as the aspect and the matrices have to be current at the moment of the call.
 */
#include "RenderFixture.h"

class CameraStateTest : public RenderFixture {};

TEST_F(CameraStateTest, WorldAndViewportPointsRoundTrip) {
    Camera* cam = MakeCamera();
    // Turned on two axes, so that a conversion which ignores the rotation would fail.
    cam->transform()->setRotation(Quaternion::Euler(10, 25, 0));
    // A point straight ahead lands in the middle of the screen at its distance.
    Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 20.0f;
    Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 80.0f, 1e-3f);
    EXPECT_NEAR(s.y, 60.0f, 1e-3f);
    EXPECT_NEAR(s.z, 20.0f, 1e-3f);

    // Each entry is x and y as fractions of the view, then the depth in world units. They cover
    // two opposite corners, the centre, and depths from 0.3 to 300.
    const Vector3 viewport[] = {{0, 0, 1}, {1, 1, 5}, {0.25f, 0.75f, 40}, {0.5f, 0.5f, 0.3f}, {0.9f, 0.1f, 300}};
    for (Vector3 v : viewport) {
        Vector3 w = cam->ViewportToWorldPoint(v);
        Vector3 back = cam->WorldToViewportPoint(w);
        EXPECT_NEAR(back.x, v.x, 1e-3f) << v.x << "," << v.y << "," << v.z;
        EXPECT_NEAR(back.y, v.y, 1e-3f);
        // The depth tolerance grows with distance, as float error does: 0.01 up to depth 1, but 3
        // at depth 300.
        EXPECT_NEAR(back.z, v.z, 1e-2f * Math::Max(1.0f, v.z));
    }
    // Right of the camera is right on screen, up is up.
    Vector3 right = ahead + cam->transform()->right() * 2.0f;
    Vector3 up = ahead + cam->transform()->up() * 2.0f;
    EXPECT_GT(cam->WorldToScreenPoint(right).x, s.x);
    EXPECT_GT(cam->WorldToScreenPoint(up).y, s.y);
    // Behind the camera: negative depth.
    EXPECT_LT(cam->WorldToViewportPoint(cam->transform()->position() - cam->transform()->forward()).z, 0.0f);
}

TEST_F(CameraStateTest, ViewportCornersSpanTheFieldOfView) {
    Camera* cam = MakeCamera({0, 0, 0});
    // The field of view is the vertical angle; the width follows from the aspect. Half the height
    // at depth 3 is 3 * tan(45 degrees) = 3.
    cam->fieldOfView = 90.0f;
    cam->setAspect(2.0f);
    // At depth d the view is 2d high (90 degrees) and 4d wide (aspect 2).
    Vector3 lo = cam->ViewportToWorldPoint({0, 0, 3});
    Vector3 hi = cam->ViewportToWorldPoint({1, 1, 3});
    EXPECT_NEAR(hi.y - lo.y, 6.0f, 1e-3f);
    EXPECT_NEAR(hi.x - lo.x, 12.0f, 1e-3f);
    EXPECT_NEAR(lo.z, 3.0f, 1e-4f);
}

TEST_F(CameraStateTest, PixelRectFollowsRectAndTarget) {
    Camera* cam = MakeCamera();
    // The lower right quarter of 160x120: x starts at 80, and the size is 80x60.
    cam->rect = Rect(0.5f, 0.0f, 0.5f, 0.5f);
    Rect r = cam->pixelRect();
    EXPECT_FLOAT_EQ(r.x, 80.0f);
    EXPECT_FLOAT_EQ(r.width, 80.0f);
    EXPECT_FLOAT_EQ(r.height, 60.0f);
    EXPECT_FLOAT_EQ(cam->aspect(), 80.0f / 60.0f);
    auto rt = std::make_shared<RenderTexture>(64, 32, 16);
    cam->setTargetTexture(rt);
    cam->rect = Rect(0, 0, 1, 1);
    EXPECT_EQ(cam->pixelWidth(), 64);
    EXPECT_EQ(cam->pixelHeight(), 32);
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // A set aspect wins over the one derived from the target (64 / 32 = 2) until ResetAspect()
    // brings that back.
    cam->setAspect(1.5f);
    EXPECT_FLOAT_EQ(cam->aspect(), 1.5f);
    cam->ResetAspect();
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // A rect sticking out of the target is clipped to it.
    cam->rect = Rect(-0.5f, 0.5f, 2.0f, 2.0f);
    // Across, -0.5 to 1.5 is cut to 0 to 1, the full 64 pixels. Upwards, 0.5 to 2.5 is cut to 0.5
    // to 1, which is 16 of 32.
    r = cam->pixelRect();
    EXPECT_FLOAT_EQ(r.x, 0.0f);
    EXPECT_FLOAT_EQ(r.width, 64.0f);
    EXPECT_FLOAT_EQ(r.height, 16.0f);
}

TEST_F(CameraStateTest, ExplicitMatricesOverrideTheTransform) {
    Camera* cam = MakeCamera();
    Matrix4x4 view = Matrix4x4::Translate({1, 2, 3});
    Matrix4x4 proj = Matrix4x4::Ortho(-1, 1, -1, 1, 0.1f, 10);
    cam->setWorldToCameraMatrix(view);
    cam->setProjectionMatrix(proj);
    // Moved after the view matrix was set: the explicit matrix must not follow the transform.
    cam->transform()->setPosition({100, 100, 100});
    EXPECT_EQ(cam->worldToCameraMatrix().GetPosition(), Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(cam->projectionMatrix()(0, 0), 1.0f);
    cam->ResetWorldToCameraMatrix();
    cam->ResetProjectionMatrix();
    EXPECT_NE(cam->worldToCameraMatrix().GetPosition(), Vector3(1, 2, 3));
    // A perspective matrix has -1 here, to divide by depth; the orthographic one set above has 0.
    EXPECT_FLOAT_EQ(cam->projectionMatrix()(3, 2), -1.0f);
}

TEST_F(CameraStateTest, MainCameraAndDepthOrder) {
    // Made in the order 5, -1, 2, so that a list in creation order would not pass for one sorted
    // by rising depth.
    Camera* other = MakeCamera({0, 0, 0}, "Untagged");
    other->depth = 5;
    Camera* mainCam = MakeCamera({0, 0, 0}, "MainCamera");
    mainCam->depth = -1;
    Camera* third = MakeCamera({0, 0, 0}, "Untagged");
    third->depth = 2;
    EXPECT_EQ(Camera::main(), mainCam);
    auto all = Camera::allCameras();
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], mainCam);
    EXPECT_EQ(all[1], third);
    EXPECT_EQ(all[2], other);

    mainCam->setEnabled(false);
    // Two enabled cameras remain, but neither has the tag, so there is no fallback.
    EXPECT_EQ(Camera::main(), nullptr);
    EXPECT_EQ(Camera::allCameras().size(), 2u);
    mainCam->setEnabled(true);
    // The component is enabled again, so here it is the inactive object alone that takes the
    // camera out.
    mainCam->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), nullptr);
    Object::DestroyImmediate(other->gameObject());
    EXPECT_EQ(Camera::allCameras().size(), 1u);
}
