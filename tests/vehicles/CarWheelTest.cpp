/*
 * Exercises one wheel without a full car, by writing torque, grip, brake or steering straight into
 * its fields and reading the outcome from the body's velocity, the visual's rotation or the wheel
 * itself. SetUp builds the rig but runs no frame, so a test can still set fields before the wheel
 * prepares itself on its first frame. Results are compared after stepping the fixture's frames,
 * and several expectations depend on the exact number stepped.
 */
#include "tests/vehicles/CarFixture.h"
#include "vehicles/wheels/CarWheel.h"

namespace {
// One CarWheel under a plain body (1000 kg, no drag, rotation locked) whose bare controller
// supplies the top speed; the wheel's centre 0.3 m above the fixture's road.
class CarWheelTest : public CarFixture {
protected:
    GameObject* rig = nullptr;
    Rigidbody* body = nullptr;
    VehicleController* controller = nullptr;
    CarWheel* wheel = nullptr;
    Transform* visual = nullptr;

    void SetUp() override {
        CarFixture::SetUp();
        rig = GameObject::Create("Rig");
        body = rig->AddComponent<Rigidbody>();
        body->setMass(1000);
        body->setDrag(0);
        body->setFreezeRotation(true);
        controller = rig->AddComponent<VehicleController>();
        // Metres per second, set before the first frame because the wheel derives MaxRpm from it
        // while preparing.
        controller->engine.TopSpeed = 50;
        visual = GameObject::Create("Visual", rig->transform())->transform();
        visual->setLocalPosition({0, 0.3f, 0});
        GameObject* w = GameObject::Create("W", rig->transform());
        w->transform()->setLocalPosition({0, 0.3f, 0});
        wheel = w->AddComponent<CarWheel>();
        wheel->radius = 0.3f;
        wheel->raycastLayers = 1u << Layers::roadLayer;
        wheel->visual = visual;
    }
};
}  // namespace

TEST_F(CarWheelTest, PreparesOnItsFirstFrameWithTheTopSpeedWheelRpm) {
    EXPECT_FALSE(wheel->prepared());
    EXPECT_EQ(wheel->rb.get(), nullptr) << "nothing found at wake";
    EXPECT_EQ(wheel->MaxRpm, 0);
    // The defaults are those of Wheel.
    EXPECT_FLOAT_EQ(wheel->forwardGrip, 0.62f);
    EXPECT_FLOAT_EQ(wheel->stiffness, 60000);
    EXPECT_FLOAT_EQ(wheel->suspensionDistance, 0.1f);
    Frames(1);
    ASSERT_TRUE(wheel->prepared());
    EXPECT_EQ(wheel->rb.get(), body);
    EXPECT_EQ(wheel->car.get(), controller);
    // The circumference is 2π × 0.3 = 1.885 m, so 50 m/s is 26.53 turns per second, times 60 for
    // rpm.
    EXPECT_NEAR(wheel->MaxRpm, 50 / (2 * Math::PI * 0.3f) * 60, 1e-2);  // 1591.55
    EXPECT_TRUE(wheel->IsGrounded);
}

TEST_F(CarWheelTest, KeepsItsGripsAndRpmStoresBrakeOnlyAndDrivesFromRest) {
    wheel->_forwardGrip = 0.5f;
    wheel->_sidewaysGrip = 0.4f;
    wheel->rollingFriction = 0.05f;
    wheel->ApplyBrakeTorque(5000);
    EXPECT_EQ(wheel->brakeTorque, 5000);
    EXPECT_EQ(wheel->rollingFriction, 0.05f) << "no rolling friction from the brake";
    wheel->ApplyBrakeTorque(0);
    // At rest the friction is zero; the drive still pushes: 600 / 0.3 × 0.5 = 1000 N for one step.
    wheel->motorTorque = 600;
    Frames(1);
    ASSERT_TRUE(wheel->IsGrounded);
    // 1000 N on 1000 kg is 1 m/s², so one step adds exactly fixedDeltaTime to the speed. This
    // holds because drag is zero and the frame contains a single physics step.
    EXPECT_NEAR(body->velocity().z, 1000.0f / 1000.0f * Time::fixedDeltaTime(), 1e-4);
    Frames(20);
    EXPECT_GT(body->velocity().z, 0.2f);
    EXPECT_EQ(wheel->_forwardGrip, 0.5f);
    EXPECT_EQ(wheel->_sidewaysGrip, 0.4f);
    EXPECT_EQ(wheel->RPM, 0) << "no wheel speed is computed";
    EXPECT_EQ(wheel->spinAngle, 0) << "so the visual does not spin";
    wheel->RPM = 100;
    Frames(1);
    // The factor 6 turns rpm into degrees per second (360 / 60): 100 rpm is 600 degrees per
    // second, or 12 degrees in a 0.02 s step.
    EXPECT_NEAR(wheel->spinAngle, 100 * 6 * Time::fixedDeltaTime(), 1e-3);
}

TEST_F(CarWheelTest, VisualEasesToOneAndAHalfTimesTheSteerAngle) {
    wheel->steerable = true;
    wheel->steerAngle = 10;
    Frames(150);
    EXPECT_NEAR(wheel->visualSteer, 15, 0.01f);
    EXPECT_NEAR(wheel->transform()->localEulerAngles().y, 10, 0.01f) << "the wheel itself turns by the steer angle";
    const Vector3 fwd = visual->rotation() * Vector3::forward();
    // Yaw is taken from the forward vector, atan2(x, z), to check what is really displayed as well
    // as the eased visualSteer value.
    EXPECT_NEAR(Math::Atan2(fwd.x, fwd.z) * Math::Rad2Deg, 15, 0.05f);
}
