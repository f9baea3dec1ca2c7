// The turntable and its orbit camera on a small rig: a table, an orbit point and a camera
// tagged "MainCamera" looking at it from behind and above.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Camera.h"
#include "frontend/SpinGarage.h"
#include "tests/engine/core/EngineFixture.h"

namespace {

// Builds a fresh garage rig for each test and drives the turntable by calling its drag, release,
// loading and reset methods directly, with no input events. Engine frames are stepped in between,
// because the coasting, the zoom and the camera placement progress with frames. Results are read
// from the component's own fields and from the table and camera transforms. SetUp must finish
// first, since the tests compare against the pitch, distance and field of view it establishes.
class SpinGarageTest : public EngineFixture {
protected:
    SpinGarage* spin = nullptr;
    Transform* cam = nullptr;
    Camera* camera = nullptr;

    void SetUp() override {
        EngineFixture::SetUp();
        GameObject* room = GameObject::Create("Room");
        GameObject* orbit = GameObject::Create("Orbit", room->transform());
        orbit->transform()->setLocalPosition({0, 0.5f, 0});
        GameObject* c = GameObject::Create("Camera", room->transform());
        c->setTag("MainCamera");
        const Quaternion rot = Quaternion::Euler(12, 0, 0);
        c->transform()->setLocalRotation(rot);
        // Stepping back 8 units along the rotated view axis aims the camera exactly at the orbit
        // point. With a 12 degree pitch it lands near (0, 2.16, -7.83), which is where the
        // expected distance of 8 and pitch of 12 come from.
        c->transform()->setLocalPosition(Vector3{0, 0.5f, 0} + rot * Vector3{0, 0, -8});
        camera = c->AddComponent<Camera>();
        camera->fieldOfView = 50;
        cam = c->transform();
        // The table is built inactive so its orbit point is set before it wakes, as a template does.
        GameObject* table = GameObject::Create("Table", room->transform());
        table->SetActive(false);
        spin = table->AddComponent<SpinGarage>();
        spin->lookAtTarget = orbit->transform();
        table->SetActive(true);
        Frames(1);
    }
    float Yaw() const { return spin->transform()->localEulerAngles().y; }
    /// Degrees the table turned during `frames` frames (short way round).
    float TurnOver(int frames) {
        const float before = Yaw();
        Frames(frames);
        // The wrapped difference keeps a turn from 350 to 10 degrees at 20 instead of -340, so the
        // result holds only while the table turns less than 180 degrees in the measured frames.
        return Math::DeltaAngle(before, Yaw());
    }
};

TEST_F(SpinGarageTest, WakesWithTheCameraItFoundAndItsDistance) {
    EXPECT_EQ(spin->cam.get(), cam);
    EXPECT_NEAR(spin->distance, 8.0f, 1e-3f);
    EXPECT_NEAR(spin->y, 12.0f, 1e-3f);
    EXPECT_FLOAT_EQ(spin->xDirection, -0.4f) << "the scene's direction is negated on wake";
}

TEST_F(SpinGarageTest, VerticalDragsTiltWithinTheLimitsAndNeverTurnTheTable) {
    const Quaternion table = spin->transform()->localRotation();
    // The pitch is not reset between passes: negative drags first raise it from 12 to 80, then
    // positive ones bring it from 80 down to 0.
    for (float dy : {-30.0f, 30.0f}) {
        SCOPED_TRACE(dy);
        float extreme = spin->y;
        for (int i = 0; i < 400; ++i) {
            // The sideways tenth, 3 units against 30, makes the drag slightly diagonal, so the
            // unchanged table rotation below shows that a mostly vertical drag ignores it.
            spin->ManualRotate({dy * 0.1f, dy});
            Frames(1);
            extreme = dy < 0 ? std::max(extreme, spin->y) : std::min(extreme, spin->y);
            ASSERT_GE(spin->y, 0.0f);
            ASSERT_LE(spin->y, 80.0f);
        }
        EXPECT_FLOAT_EQ(extreme, dy < 0 ? 80.0f : 0.0f) << "the pitch reaches its limit and stays";
        EXPECT_NEAR(cam->eulerAngles().x, spin->y, 1e-3f);
        EXPECT_NEAR(Vector3::Distance(cam->position(), spin->lookAtTarget->position()), 8.0f, 1e-3f)
            << "the camera stays on its orbit";
        EXPECT_EQ(spin->transform()->localRotation(), table);
    }
}

TEST_F(SpinGarageTest, LongSideDragsTurnAtThreeTenthsOfTheFactor) {
    struct Row {
        float dx, degrees;
    } rows[] = {{40, -40 * 0.35f * 0.75f}, {-50, 50 * 0.35f * 0.75f}, {60, -60 * 0.35f * 0.75f * 0.3f},
                {-120, 120 * 0.35f * 0.75f * 0.3f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.dx);
        const float before = Yaw();
        // No frame is stepped before the yaw is read again, so the whole turn must come from this
        // call.
        spin->ManualRotate({row.dx, 0});
        EXPECT_NEAR(Math::DeltaAngle(before, Yaw()), row.degrees, 1e-3f);
        EXPECT_FALSE(spin->yDonuyor);
    }
}

TEST_F(SpinGarageTest, ReleasedTableCoastsThenSpinsSlowlyOnlyWithAutoRotate) {
    for (bool autoRotate : {false, true}) {
        SCOPED_TRACE(autoRotate);
        spin->Reset();
        spin->autoRotate = autoRotate;
        spin->ManualRotate({30, 0});
        Frames(1);
        spin->OnDragEnd();
        EXPECT_LT(TurnOver(1), -0.5f) << "the table coasts on in the drag's direction";
        Frames(76);  // past 1.5 s after the release
        EXPECT_FLOAT_EQ(spin->xDirection, 0.4f) << "the slow spin keeps the last direction";
        EXPECT_FALSE(spin->slowDown);
        // Averaged over ten frames, the slow spin should be 0.35 * -8 * 0.4 * 0.75 = -0.84 degrees
        // a frame, or none without autoRotate.
        const float perFrame = TurnOver(10) / 10;
        if (autoRotate) EXPECT_NEAR(perFrame, 0.35f * -8 * 0.4f * 0.75f, 0.05f);
        else EXPECT_NEAR(perFrame, 0.0f, 1e-4f);
    }
}

TEST_F(SpinGarageTest, ResetPutsCameraTableAndZoomBack) {
    const Vector3 camPos = cam->localPosition();
    const Quaternion camRot = cam->localRotation();
    const Quaternion table = spin->transform()->localRotation();
    // Tilt and turn need separate drags, as a vertical one leaves the table still.
    spin->ManualRotate({0, -40});
    spin->ManualRotate({45, 0});
    spin->OnLevelLoading();
    Frames(30);
    // These two checks stop the test early if there is no zoom or turn for Reset to undo.
    ASSERT_LT(camera->fieldOfView, 49.0f) << "the go zoom narrows the view";
    ASSERT_NE(spin->transform()->localRotation(), table);
    spin->Reset();
    EXPECT_FLOAT_EQ(camera->fieldOfView, 50.0f);
    EXPECT_FALSE(spin->zoomCamera);
    EXPECT_EQ(spin->transform()->localRotation(), table);
    Frames(1);  // the camera is placed again from the pitch each frame
    EXPECT_NEAR(Vector3::Distance(cam->localPosition(), camPos), 0.0f, 1e-3f);
    EXPECT_NEAR(Quaternion::Angle(cam->localRotation(), camRot), 0.0f, 0.05f);
}

}  // namespace
