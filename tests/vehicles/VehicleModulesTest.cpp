// Tables of the car modules' rules, on a real car body that the test steps by hand.
#include "engine/physics/Collision.h"
#include "race/LevelManager.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/wheels/Wheel.h"

namespace {
// Checks the rules of gearbox, pedals, brakes, drift, assist, wheels, anti-roll bar, crash and
// recovery against worked values. SetUp spawns a car and clears its slot, so a test puts the car
// into a chosen state, calls a module's update itself and reads the result. Move keeps the body's
// velocity and the controller's copies of it in step, and WithRoute must run before a test that
// needs a target or a recovery. Frames still advances the engine and its clock. InputManager and
// Input are static state that the tests write and the input module reads.
class ModulesTest : public CarFixture {
protected:
    void SetUp() override {
        CarFixture::SetUp();
        Spawn({0, 0, 0}, Quaternion::identity(), Spec(), false);
        slot->car = nullptr;  // the test drives the modules itself
        slot->bar = nullptr;
    }
    // Sets the body's velocity and the controller's view of it (no module runs).
    void Move(Vector3 v) {
        Body()->setVelocity(v);
        car->Velocity = v;
        // Uses the car's present rotation, so a test that also turns the car must turn it before
        // calling Move, as RecoveryTimeouts does.
        car->LocalVelocity = car->transform()->InverseTransformDirection(v);
        car->LocalForwardVelocity = car->LocalVelocity.z;
        car->VelocityMagnitude = v.magnitude();
    }
    // A straight route along +z and the car's tracker bound to it.
    void WithRoute() {
        StraightRoute();
        // A fresh tracker replaces the old one before it is bound, and the route is built first so
        // that there is a target to find.
        car->wpTracker = {};
        car->wpTracker.Initialize(car->transform(), 0);
        ASSERT_TRUE(car->wpTracker.Target);
    }
    CarModules::Engine& E() { return car->engine; }
    CarModules::Inputs& In() { return car->inputs; }
};
}  // namespace

TEST_F(ModulesTest, GearboxFirstStepAndThresholds) {
    ASSERT_EQ(E().GearRatio, 0);
    Body()->setVelocity({0, 0, 5});
    // RPM is worked out from the stored ratio before the ratio is refreshed, so this step
    // multiplies by 0 and then leaves 20 for the next one.
    E().UpdateAutomaticTransmission(0.02f);
    EXPECT_EQ(E().RPM, 0) << "first step: the ratio is still 0";
    EXPECT_EQ(E().CurrentGear, 0);
    EXPECT_FLOAT_EQ(E().GearRatio, 20);
    // Down-shift thresholds per gear: (maxRPM / ratio) * 3 clamped to 2000..7000.
    const float expected[] = {2000, 2000, 2000, 7000 * 3 / 9.0f, 3000, 7000 * 3 / 5.5f};
    // Starts at 1 because gear 0 has nothing below it, which makes expected[0] a filler. Gear 2
    // with ratio 12 gives 7000 / 12 * 3 = 1750, which the clamp lifts to 2000; gear 3 with ratio 9
    // gives 2333 and is left alone.
    for (int g = 1; g < 6; ++g) {
        const float ratio = E().GearRatios[g];
        const float threshold = expected[g];
        // For gear 3 this is 2333 * 0.10471976 / 27, about 9.05 m/s; the two moves below go 1 % to
        // either side of it.
        const float v = threshold * 0.10471976f / (ratio * 3);  // the speed giving that RPM in gear g
        // Gear and ratio are set as a pair, since the update takes its RPM from the stored ratio
        // and not from the gear number.
        E().CurrentGear = g;
        E().GearRatio = ratio;
        Move({0, 0, v * 1.01f});
        E().UpdateAutomaticTransmission(0.02f);
        EXPECT_EQ(E().CurrentGear, g) << "just above the threshold of gear " << g;
        Move({0, 0, v * 0.99f});
        E().UpdateAutomaticTransmission(0.02f);
        EXPECT_EQ(E().CurrentGear, g - 1) << "just below the threshold of gear " << g;
    }
}

TEST_F(ModulesTest, GearboxUpShiftGuards) {
    // Puts the car 1 % past the up-shift point of a gear, which is 95 % of 7000 RPM. For gear 2
    // with ratio 12 that is 6650 * 0.10471976 / 36 * 1.01, about 19.5 m/s; dir chooses forwards or
    // backwards.
    auto atUpShift = [&](int gear, Vector3 dir) {
        E().CurrentGear = gear;
        E().GearRatio = E().GearRatios[gear];
        const float v = 7000 * 0.95f * 0.10471976f / (E().GearRatio * 3) * 1.01f;
        Move(dir * v);
        // The first case ends in the middle of a shift, so the flag is cleared to give every case
        // the same start.
        E().IsShifting = false;
        E().UpdateAutomaticTransmission(0.02f);
    };
    atUpShift(2, {0, 0, 1});
    EXPECT_EQ(E().CurrentGear, 3);
    EXPECT_TRUE(E().IsShifting);
    atUpShift(5, {0, 0, 1});
    EXPECT_EQ(E().CurrentGear, 5) << "highest gear stays (and no down-shift test that step)";
    car->drift.SlideAmount = 0.6f;
    atUpShift(2, {0, 0, 1});
    EXPECT_EQ(E().CurrentGear, 2) << "sliding 0.6 or more holds the gear";
    // Back to 0, so that the next case is held by its direction and not by the slide.
    car->drift.SlideAmount = 0;
    atUpShift(2, {0, 0, -1});
    EXPECT_EQ(E().CurrentGear, 2) << "rolling backwards past the up-shift point never shifts up";
}

TEST_F(ModulesTest, ShiftTimerRunsFromTheLastUpShift) {
    E().CurrentGear = 2;
    E().GearRatio = 12;
    Move({0, 0, 7000 * 0.95f * 0.10471976f / 36 * 1.01f});
    E().UpdateAutomaticTransmission(0.05f);  // up-shift: timer 0 then +0.05
    ASSERT_TRUE(E().IsShifting);
    // At 1 m/s the RPM is a few hundred, far below gear 3's threshold of 2333, so the next step
    // shifts down while the up-shift is still running.
    Move({0, 0, 1});
    E().UpdateAutomaticTransmission(0.05f);  // down-shift keeps the running timer: 0.10
    EXPECT_TRUE(E().IsShifting);
    E().UpdateAutomaticTransmission(0.03f);  // 0.13 > 0.12
    // Had the down-shift restarted the timer, it would stand at 0.05 + 0.03 = 0.08 s and the shift
    // would still be on.
    EXPECT_FALSE(E().IsShifting);
}

TEST_F(ModulesTest, DriveTorqueTable) {
    E().GearRatio = 20;
    // The curve argument is (RPM - 2000) / 7000, so 5500 RPM lands on 0.5.
    E().RPM = 2000 + 0.5f * 7000;  // curve argument 0.5 -> factor 1
    In().AccelInput = 0.5f;
    In().BrakePressed = false;
    // Comes to 37.5 * 20 * 3 * 0.5 = 1125.
    EXPECT_NEAR(E().GetMotorTorqueVsSpeed(), 37.5f * 1 * 20 * 3 * 0.5f, 1e-3);
    In().BrakePressed = true;
    In().BrakeInput = 0.4f;
    Move({0, 0, 0.5f});
    // Comes to -630. AccelInput is still 0.5 here, so the result also shows that a held brake
    // takes the throttle's place in the formula.
    EXPECT_NEAR(E().GetMotorTorqueVsSpeed(), 37.5f * -0.7f * 0.4f * 20 * 3, 1e-3) << "the brake drives backwards below 1 m/s";
    Move({0, 0, 1.0f});
    EXPECT_EQ(E().GetMotorTorqueVsSpeed(), 0) << "from 1 m/s the brake gives no drive torque";
}

TEST_F(ModulesTest, BrakeTorqueTable) {
    const float wt = car->brakes.wheelTorque;
    ASSERT_FLOAT_EQ(wt, 1250);
    struct Row { float vz; bool gas, brake, reversing; float accel, brakeIn, expected; const char* what; };
    // With 1250 per wheel the expected torques are 750, 225, 62.5, 0 and 875. The fourth row has
    // the brake fully down and still expects 0, because while reversing that pedal drives the car.
    const Row rows[] = {
        {-2, true, false, false, 0.6f, 0, 0.6f * wt, "rolling back with throttle 0.6"},
        {-2, false, false, false, 0, 0, 0.18f * wt, "rolling back, no pedal"},
        {2, false, false, false, 0, 0, 0.05f * wt, "rolling forward, no pedal"},
        {-2, false, true, true, 0, 1, 0, "reversing on the brake pedal"},
        {5, false, true, false, 0, 0.7f, 0.7f * wt, "braking"},
    };
    for (const Row& r : rows) {
        Move({0, 0, r.vz});
        // Every pedal value is written for each row, so nothing carries over from the row before.
        In().GasPressed = r.gas;
        In().BrakePressed = r.brake;
        In().IsReversing = r.reversing;
        In().AccelInput = r.accel;
        In().BrakeInput = r.brakeIn;
        EXPECT_FLOAT_EQ(car->brakes.GetBrakeTorque(), r.expected) << r.what;
    }
}

TEST_F(ModulesTest, ArenaRunsBrakeHarderAndDriftLater) {
    GameObject* body = FallbackCarBody::Build("Arena");
    VehicleController* arena = CarSetup::Apply(body, Spec(), true);
    // 1.5 times the 1250 that BrakeTorqueTable finds on the fixture's own car, which serves as the
    // ordinary car for comparison here too.
    EXPECT_FLOAT_EQ(arena->brakes.wheelTorque, 1875);
    EXPECT_FLOAT_EQ(arena->drift.skidLimit, 11);
    EXPECT_FLOAT_EQ(car->drift.skidLimit, 10);
    EXPECT_FALSE(arena->wpTracker.Inited) << "no route tracker in arena runs";
}

TEST_F(ModulesTest, DriftSkidAndRest) {
    car->drift.SkidTotal = 25;
    // The result is SkidTotal over the argument, held to 1: 25 / 50 = 0.5, while 60 / 50 = 1.2
    // becomes 1.
    EXPECT_FLOAT_EQ(car->drift.GetCurrentSkidOn(50), 0.5f);
    car->drift.SkidTotal = 60;
    EXPECT_FLOAT_EQ(car->drift.GetCurrentSkidOn(50), 1);
    car->drift.SkidTotal = 0;
    EXPECT_EQ(car->drift.GetCurrentSkidOn(50), 0);
    Move(Vector3::zero());
    car->drift.Update(0.02f);
    // A standing car has no direction of travel to measure an angle from. The exact comparison
    // also fails on NaN, which equals nothing.
    EXPECT_EQ(car->drift.SlideAmount, 0) << "no NaN slide at rest";
    Move({1, 0, 1});
    car->drift.Update(0.02f);
    EXPECT_FLOAT_EQ(car->drift.SlideAmount, 1) << "45 degrees of slide saturates";
    // The same 0.22 is the grip loss in WheelGripUnderBurnout, where the factor is 1 - 0.22 =
    // 0.78. The handbrake takes it to 0 and so gives the grip back.
    EXPECT_FLOAT_EQ(car->drift.BurnoutSlipEffect(), 0.22f);
    In().HandbrakeActive = true;
    EXPECT_EQ(car->drift.BurnoutSlipEffect(), 0);
}

TEST_F(ModulesTest, DriftGraceSecondAndReverse) {
    car->drift.SetEnabled(true);
    Frames(2);  // wheels find the ground
    Move({3, 0, 10});  // sliding hard
    // 45 steps make 0.9 s and the 10 after the check bring it to 1.1 s, so the one-second mark
    // falls between the two checks. No frame runs in between, so the sideways speed set by Move
    // holds.
    for (int i = 0; i < 45; ++i) car->drift.Update(0.02f);
    EXPECT_FALSE(car->drift.IsDrifting) << "no drift in the first second";
    for (int i = 0; i < 10; ++i) car->drift.Update(0.02f);
    EXPECT_TRUE(car->drift.IsDrifting);
    Move({0, 0, -3});
    car->drift.Update(0.02f);
    EXPECT_FALSE(car->drift.IsDrifting) << "rolling backwards clears the drift at once";
}

TEST_F(ModulesTest, TelemeterRoundsHalfToEvenAndKeepsMultiplier) {
    // A multiplier of 1 leaves the km/h as they are, so the two halves below reach the rounding
    // unchanged.
    car->telemeter.speedManipulator = 1;
    Move({0, 0, 12.5f / 3.6f});
    car->telemeter.Update(0.02f);
    // Rounding halves up would give 13 here, and cutting off the fraction would give 13 for the
    // 13.5 below, so the pair singles out half-to-even.
    EXPECT_EQ(car->telemeter.SpeedKMH, 12);
    Move({0, 0, 13.5f / 3.6f});
    car->telemeter.Update(0.02f);
    EXPECT_EQ(car->telemeter.SpeedKMH, 14);
    car->telemeter.speedManipulator = 1.5f;
    car->Clear();
    EXPECT_FLOAT_EQ(car->telemeter.speedManipulator, 1.5f) << "a reset keeps the level's speed multiplier";
}

TEST_F(ModulesTest, InputRampsAndGearChange) {
    In().SetEnabled(true);
    // Automatic throttle would count as gas with no button held, and the release below would not
    // bring the pedal down.
    InputManager::AutoThrottle = false;
    InputManager::gasPressed = true;
    // 19 of the 20 steps that make up 1/3 s, so the pedal is still short of full and the single
    // step after the check completes it.
    for (int i = 0; i < 19; ++i) In().Update(1 / 60.0f);
    EXPECT_LT(In().UserAccelInput, 1);
    In().Update(1 / 60.0f);
    EXPECT_FLOAT_EQ(In().UserAccelInput, 1) << "full throttle after 1/3 s";
    InputManager::gasPressed = false;
    // 11 steps must leave something on the pedal, and the 12th, at 12 / 60 = 0.2 s, must end on
    // exactly 0.
    for (int i = 0; i < 11; ++i) In().Update(1 / 60.0f);
    EXPECT_GT(In().UserAccelInput, 0);
    In().Update(1 / 60.0f);
    EXPECT_EQ(In().UserAccelInput, 0) << "released within 0.2 s, snapping to 0 below 0.05";
    InputManager::gasPressed = true;
    // Set by hand because the gearbox does not run here. The button itself stays down; it is the
    // car's own GasPressed that turns false.
    E().IsShifting = true;
    In().Update(1 / 60.0f);
    EXPECT_FALSE(In().GasPressed) << "the gas counts as released during a gear change";
}

TEST_F(ModulesTest, ReverseEngagement) {
    In().SetEnabled(true);
    InputManager::AutoThrottle = false;
    InputManager::brakePressed1 = true;
    Move(Vector3::zero());
    float t = 0;
    // The limit of 1 s ends the loop if reverse is never engaged, and the check on t then fails.
    while (!In().IsReversing && t < 1) {
        In().Update(0.02f);
        t += 0.02f;
    }
    // 0.34 s is 17 steps, and the tolerance lets through one step more or less.
    EXPECT_NEAR(t, 0.34f, 0.021f) << "standing: reverse after the brake counts 0.3 s";
    InputManager::brakePressed1 = false;
    for (int i = 0; i < 15; ++i) In().Update(0.02f);
    EXPECT_FALSE(In().IsReversing) << "released (the brake input falls off within 0.3 s)";
    InputManager::brakePressed1 = true;
    Move({0, 0, -2});
    // Two steps are 0.04 s, far short of the 0.3 s that a standing car needs.
    In().Update(0.02f);
    In().Update(0.02f);
    EXPECT_TRUE(In().IsReversing) << "rolling backwards: at once";
    InputManager::brakePressed1 = false;
    InputManager::gasPressed = true;
    // One step is enough with the gas, where letting go of the brake alone was given 15.
    In().Update(0.02f);
    EXPECT_FALSE(In().IsReversing) << "gas cancels it";
}

TEST_F(ModulesTest, TiltSteeringIsFrameRateIndependent) {
    In().SetInputControl(Control::TiltManual);
    Input::SetAcceleration({0.01f, 0, -1});
    for (float dt : {1 / 30.0f, 1 / 60.0f, 1 / 144.0f}) {
        In().Update(dt);
        EXPECT_EQ(In().SteerRaw, 0);
        // The expected value holds a fixed 100 / 60 in place of dt, so all three frame times must
        // give 0.0667. A result scaled by dt would differ between them.
        EXPECT_NEAR(In().UserSteeringInput, 0.01f * 4 * 100 / 60.0f, 1e-5) << "at dt " << dt;
    }
    // With the assist on, a small tilt is not replaced by the assist's steering.
    car->brakingAssist.SetEnabled(true);
    car->brakingAssist.SteeringInput = 0.3f;
    // The tilt of 0.0667 is kept and the assist adds in proportion to it: 0.0667 + 0.0667 * 0.3 =
    // 0.0867. On the keyboard a small input gives way to the assist's 0.3 instead.
    In().Update(1 / 60.0f);
    // assist Update did not run here: the blend uses the value set above
    EXPECT_NEAR(In().SteeringInput, 0.0667f + 0.0667f * 0.3f, 1e-3);
    // The simulated tilt is static state that outlives this car, so it is removed at the end.
    Input::ClearAcceleration();
}

TEST_F(ModulesTest, AssistSteeringBlendWithKeyboard) {
    In().SetEnabled(true);
    car->brakingAssist.Enabled = true;
    car->brakingAssist.SteeringInput = 0.3f;
    // A small driver input of 0.15 is replaced by the assist's 0.3. Larger ones are added to it:
    // 0.25 + 0.3 = 0.55 and -0.5 + 0.3 = -0.2, so a driver steering against the assist keeps his
    // direction.
    struct Row { float user; float expected; } rows[] = {{0.15f, 0.3f}, {0.25f, 0.55f}, {-0.5f, -0.2f}};
    for (const Row& r : rows) {
        In().UserSteeringInput = r.user;
        InputManager::steeringRight = r.user > 0;
        InputManager::steeringLeft = r.user < 0;
        // steeringResponse 0: the driver's steering stays where the row puts it
        In().steeringResponse = 0;
        In().Update(0.02f);
        EXPECT_NEAR(In().SteeringInput, r.expected, 1e-5) << "driver steering " << r.user;
    }
}

TEST_F(ModulesTest, HandbrakeHoldsOneSecondAndArenaFollowsSkid) {
    In().SetEnabled(true);
    InputManager::handbrakePressed = true;
    In().Update(0.02f);
    EXPECT_TRUE(In().HandbrakeActive);
    InputManager::handbrakePressed = false;
    In().Update(0.02f);
    EXPECT_TRUE(In().HandbrakeActive);
    const float released = Time::timeSinceLevelLoad();
    while (Time::timeSinceLevelLoad() - released < 0.98f) {
        // The loop reads the level clock, which moves with the frames. Without this call the time
        // would stand still and the loop would not end.
        Frames(1);
        In().Update(0.02f);
        ASSERT_TRUE(In().HandbrakeActive) << "at " << Time::timeSinceLevelLoad() - released;
    }
    // The last check in the loop falls at about 0.98 s and these two frames lead to about 1.02 s,
    // so the one-second hold ends between them.
    Frames(2);
    In().Update(0.02f);
    EXPECT_FALSE(In().HandbrakeActive);

    car->isArena = true;
    // The button is up in both passes, so the handbrake follows SkidTotal alone and comes on above
    // 15.
    for (float skid : {14.0f, 16.0f}) {
        car->drift.SkidTotal = skid;
        In().Update(0.02f);
        EXPECT_EQ(In().HandbrakeActive, skid > 15) << "skid " << skid;
    }
}

TEST_F(ModulesTest, AssistSpeedHelp) {
    WithRoute();
    auto& a = car->brakingAssist;
    a.SetEnabled(true);
    const float top = E().TopSpeed;
    struct Row { float speed; float accel, brake; } rows[] = {
        {top - 0.05f, 0, 0.05f},   // slightly below the desired speed: brakes up to 0.1
        {top - 0.5f, 0.5f, 0},     // e = 0.5, no caution: throttle e
        {top + 3, 0, 1},           // too fast: full brake
        {0, 1, 0},
    };
    // The gap e between desired and actual speed is 0.05, 0.5, -3 and the whole top speed. The
    // last row shows that the throttle is capped at 1.
    for (const Row& r : rows) {
        Move({0, 0, r.speed});
        a.Update(0.02f);
        EXPECT_NEAR(a.AccelInput, r.accel, 1e-3) << "at " << r.speed;
        EXPECT_NEAR(a.BrakeInput, r.brake, 1e-3) << "at " << r.speed;
    }
    // Full caution (target turned 90 degrees away): 55 % of top speed, throttle at least 40 % of e.
    car->wpTracker.Target->setRotation(Quaternion::Euler(0, 90, 0));
    Move({0, 0, top * 0.55f - 0.5f});
    a.Update(0.02f);
    EXPECT_FLOAT_EQ(a.Cautious, 1);
    EXPECT_NEAR(a.desiredSpeed, top * 0.55f, 1e-3);
    // The gap is 0.5 again, but full caution leaves 40 % of it: 0.5 * 0.4 = 0.2, where the same
    // gap gave 0.5 on the straight.
    EXPECT_NEAR(a.AccelInput, 0.2f, 1e-3);
}

TEST_F(ModulesTest, AssistSteeringPausesWhileTheDriverSteers) {
    WithRoute();
    auto& a = car->brakingAssist;
    a.SetEnabled(true);
    car->wpTracker.Target->SetPositionAndRotation({10, 0, 10}, Quaternion::Euler(0, 45, 0));
    In().UserSteeringInput = 0.5f;
    a.Update(1 / 60.0f);
    EXPECT_EQ(a.SteeringInput, 0) << "no help while the driver steers";
    // Letting go does not bring the help back at once. The wait runs from the last update that saw
    // the driver steer, so 10 frames (0.2 s) are inside the 0.3 s and 20 frames (0.4 s) are past
    // it.
    In().UserSteeringInput = 0;
    Frames(10);  // 0.2 s
    a.Update(1 / 60.0f);
    EXPECT_EQ(a.SteeringInput, 0) << "still within 0.3 s of the driver's steering";
    Frames(10);
    a.Update(1 / 60.0f);
    EXPECT_NEAR(a.steeringIntensity, 0.145f, 1e-4);
    EXPECT_GT(a.SteeringInput, 0) << "help resumes toward the target on the right";
    car->wpTracker.Target->setPosition(car->Position());
    a.Update(1 / 60.0f);
    EXPECT_EQ(a.SteeringInput, 0) << "a target at the car's own position gives no direction";
}

TEST_F(ModulesTest, AssistOptionReachesTheCar) {
    auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    lm->Player = std::make_unique<PlayerComponent>();
    // The level manager reaches the car through its player, so this link must be in place before
    // the option changes.
    lm->Player->controller = car;
    car->SetActive(true, 0);
    EXPECT_TRUE(car->brakingAssist.Enabled);
    lm->ChangeDrivingAssistState(false);
    EXPECT_FALSE(car->brakingAssist.Enabled);
    car->isArena = true;
    // The assist is off from the step before, so a request that got through would show as true.
    car->SetDrivingAssistState(true);
    EXPECT_FALSE(car->brakingAssist.Enabled) << "ignored in arena runs";
}

TEST_F(ModulesTest, InputManagerGetters) {
    InputManager::AutoThrottle = true;
    EXPECT_TRUE(InputManager::GasPressed());
    InputManager::brakePressed2 = true;
    EXPECT_FALSE(InputManager::GasPressed());
    EXPECT_EQ(InputManager::AccelRaw(), -1);
    InputManager::AutoThrottle = false;
    InputManager::gasPressed = true;
    EXPECT_FALSE(InputManager::GasPressed()) << "a held brake wins over the gas button";
    // This must also release brakePressed2. A held brake wins over the gas, so the keyboard check
    // below would fail with it still set.
    InputManager::Clear(true);
    EXPECT_FALSE(InputManager::GasPressed());
    Input::SetKey("Up", true);
    EXPECT_TRUE(InputManager::GasPressed()) << "the keyboard's vertical axis counts off the phones";
    Input::SetKey("Up", false);
    Input::SetKey("Left", true);
    EXPECT_EQ(InputManager::SteeringRaw(), -1);
    Input::SetKey("Left", false);
    Input::SetKey("Space", true);
    EXPECT_TRUE(InputManager::HandbrakePressed());
    // Space is still held down here, so it is this flag that silences the handbrake.
    InputManager::isInteractible = false;
    EXPECT_FALSE(InputManager::HandbrakePressed());
    EXPECT_FALSE(InputManager::BrakePressed());
    Input::SetKey("Space", false);
}

TEST_F(ModulesTest, WheelContactForces) {
    Wheel* w = car->engine.wheels[2].get();
    const Vector3 f{0, 0, 1}, r{1, 0, 0}, u{0, 1, 0};
    const float m = 1000;
    // At rest with no brake: nothing.
    w->brakeTorque = 0;
    w->rollingFriction = 0;
    w->motorTorque = 0;
    auto rest = w->ComputeContactForces(Vector3::zero(), f, r, u, u, m);
    EXPECT_EQ(rest.friction.sqrMagnitude() + rest.drive.sqrMagnitude(), 0);
    // Full brake: rolling friction 0.1, braking capped by 0.9 of the longitudinal grip force.
    w->ApplyBrakeTorque(car->brakes.wheelTorque);
    EXPECT_FLOAT_EQ(w->rollingFriction, 0.1f);
    // Grips are fixed so that the grip force is 0.62 * 1000 * speed: 620 N at 1 m/s and 18600 N at
    // 30 m/s.
    w->_forwardGrip = 0.62f;
    w->_sidewaysGrip = 0.62f;
    auto slow = w->ComputeContactForces({0, 0, 1}, f, r, u, u, m);  // G = 620 N: the cap binds
    // 62 N of rolling friction and 558 N of capped braking add up to 620 N, negative because they
    // act against the motion.
    EXPECT_NEAR(slow.friction.z, -(0.1f * 620 + 0.9f * 620), 1e-2);
    auto fast = w->ComputeContactForces({0, 0, 30}, f, r, u, u, m);  // G = 18600 N: the brake binds
    // The cap is now 0.9 * 18600 = 16740 N, above the brake's own torque over radius, so that
    // smaller force is used beside 1860 N of rolling friction.
    EXPECT_NEAR(fast.friction.z, -(0.1f * 18600 + 1250 / w->radius), 1);
    // Lateral slip on a contact tilted 60 degrees from the wheel's up: half the force.
    w->ApplyBrakeTorque(0);
    auto flat = w->ComputeContactForces({2, 0, 0}, f, r, u, u, m);
    auto tilted = w->ComputeContactForces({2, 0, 0}, f, r, u, Quaternion::AngleAxis(60, f) * u, m);
    // The cosine of 60 degrees is 0.5, which scales the force of the flat contact.
    EXPECT_NEAR(tilted.friction.x, flat.friction.x * 0.5f, 1e-2);
    // A drive force even without friction (a car at rest must be able to move off).
    w->motorTorque = 100;
    auto drive = w->ComputeContactForces(Vector3::zero(), f, r, u, u, m);
    EXPECT_EQ(drive.friction.sqrMagnitude(), 0);
    EXPECT_NEAR(drive.drive.z, 100 / w->radius * 0.62f, 1e-3);
}

TEST_F(ModulesTest, WheelGripUnderBurnout) {
    Frames(2);
    Wheel* w = car->engine.wheels[2].get();
    ASSERT_TRUE(w->IsGrounded);
    w->powered = true;  // a tyre that burns out (the plain body's do not)
    w->motorTorque = E().torquePerWheel;  // full torque
    Frames(1);
    EXPECT_FLOAT_EQ(w->burnoutFactor, 1);
    // 0.62 * 0.78 = 0.4836, the full loss at a burnout factor of 1.
    EXPECT_NEAR(w->_forwardGrip, 0.62f * 0.78f, 1e-5);
    In().HandbrakeActive = true;
    // The wheel gets full torque again, so the grip returns because of the handbrake and not for
    // lack of drive.
    w->motorTorque = E().torquePerWheel;
    Frames(1);
    EXPECT_NEAR(w->_forwardGrip, 0.62f, 1e-5) << "no burnout grip loss with the handbrake";
}

TEST_F(ModulesTest, WheelGripIsTheTyresOnAnyGround) {
    // A slippery road collider (snow-like friction) leaves the tyre model's grips as they are.
    ground->GetComponent<MeshCollider>()->setFriction(0.45f);
    Frames(2);
    Move({0, 0, 10});
    Frames(1);
    for (auto& ref : E().wheels) {
        Wheel* w = ref.get();
        ASSERT_TRUE(w->IsGrounded);
        // Compared with the wheel's own setting, so a share of the collider's 0.45 in the working
        // grip would show up here.
        EXPECT_FLOAT_EQ(w->_forwardGrip, w->forwardGrip) << "no throttle: no burnout loss";
        EXPECT_NEAR(w->_sidewaysGrip, w->sidewaysGrip, 0.02f * w->sidewaysGrip) << "rolling straight: no slide loss";
    }
}

TEST_F(ModulesTest, AirborneWheelAppliesNothingAndLaysNoMarks) {
    // Without gravity a body at rest stays at rest, so speed found after the three frames would
    // have to come from the wheels.
    Body()->setUseGravity(false);
    Body()->Teleport({0, 50, 0});
    Body()->setVelocity(Vector3::zero());
    Frames(3);
    for (auto& ref : E().wheels) {
        EXPECT_FALSE(ref->IsGrounded);
        // 1 means a fully extended spring, the value that the anti-roll test also expects of a
        // lifted wheel.
        EXPECT_EQ(ref->compressionDistance, 1);
    }
    EXPECT_LT(Body()->velocity().magnitude(), 1e-4f) << "no force from a wheel in the air";
    EXPECT_EQ(marks->markCount(), 0);
}

TEST_F(ModulesTest, AntiRollOnTheExample) {
    Wheel* fl = E().wheels[0].get();
    Wheel* fr = E().wheels[1].get();
    auto* bar = car->GetComponent<CarAntiRollBar>();
    bar->Build();
    fl->IsGrounded = fr->IsGrounded = true;
    fl->suspensionDistance = fr->suspensionDistance = 0.1f;
    // Contact points: the left wheel's spring 0.05 m more extended than the right one's.
    fl->hit.point = fl->transform()->TransformPoint({0, -fl->radius - 0.05f, 0});
    // The right spring has no travel, while the left has 0.05 of 0.1 m, or 0.5. The bar gives
    // -3000 * (0.5 - 0) = -1500 on the left and the opposite on the right.
    fr->hit.point = fr->transform()->TransformPoint({0, -fr->radius, 0});
    EXPECT_NEAR(bar->AntiRollForce(*fl), -1500, 1e-2) << "left wheel pushed down";
    EXPECT_NEAR(bar->AntiRollForce(*fr), 1500, 1e-2) << "right wheel pushed up";
    // A wheel off the ground counts as 1 whatever its old contact point says, so the left wheel's
    // force changes sign: -3000 * (0.5 - 1) = 1500.
    fr->IsGrounded = false;  // in the air: fully extended
    EXPECT_NEAR(bar->AntiRollForce(*fl), -3000 * (0.5f - 1.0f), 1e-2);
}

TEST_F(ModulesTest, DriftAssistForceTable) {
    const Vector3 fwd{0, 0, 1}, up{0, 1, 0};
    EXPECT_EQ(CarAntiRollBar::DriftAssistForce({0, 0, 10}, fwd, up, 1000, 10, 0.3f), 0) << "straight ahead";
    const Vector3 at120 = Quaternion::AngleAxis(120, up) * fwd;
    // Held to 90 degrees the force is -90 * 1000 * 0.3 = -27000; 120 degrees would give -36000.
    // Speed is an argument of its own, 1 here although the vector is 10 long.
    EXPECT_NEAR(CarAntiRollBar::DriftAssistForce(at120 * 10, fwd, up, 1000, 1, 0.3f), -90 * 1000 * 0.3f, 1)
        << "120 degrees counts as 90";
    const Vector3 at10 = Quaternion::AngleAxis(10, up) * fwd;
    // 1000 * 0.5 leaves a mass term of 500, so the force is -10 * 500 * 0.3 = -1500.
    EXPECT_NEAR(CarAntiRollBar::DriftAssistForce(at10, fwd, up, 1000, 0.5f, 0.3f), -10 * 500 * 0.3f, 0.5f)
        << "below 1 m/s the mass term shrinks with the speed";
    EXPECT_EQ(CarAntiRollBar::DriftAssistForce(at10, fwd, up, 1000, 0, 0.3f), 0);
}

TEST_F(ModulesTest, CrashNeedsHeadOnOffroadAt20) {
    WithRoute();
    car->SetActive(true, 0);
    GameObject* wall = GameObject::Create("Wall");
    wall->setLayer(Layers::offroad);
    auto* wallCol = wall->AddComponent<BoxCollider>(Vector3(10, 3, 1));
    struct Row { float speed, angle; bool points, crash; const char* what; } rows[] = {
        {19.9f, 0, true, false, "19.9 m/s head-on fails the drift only"},
        {30, 30, true, false, "30 degrees off is no crash at any speed"},
        {30, 0, false, false, "no contact point: not head-on"},
        {20, 25, true, true, "20 m/s within 25 degrees"},
    };
    for (const Row& r : rows) {
        // The flags are cleared for each row, so that one left from the row before cannot pass for
        // the result of this hit.
        car->Recovering = false;
        car->DriftFailed = false;
        car->Crashed = false;
        Collision c;
        c.collider = wallCol;
        c.relativeVelocity = {0, 0, -r.speed};
        if (r.points) {
            ContactPoint p;
            // The contact lies 2 m from the car, turned by the row's angle away from straight
            // ahead; the car faces +z.
            p.point = car->Position() + Quaternion::AngleAxis(r.angle, Vector3::up()) * Vector3(0, 0, 2);
            c.contacts.push_back(p);
        }
        car->OnCollisionEnter(c);
        EXPECT_TRUE(car->DriftFailed || car->Recovering) << r.what;
        EXPECT_TRUE(car->HasOffroadCollision) << r.what;
        EXPECT_EQ(car->Recovering, r.crash) << r.what;
    }
}

TEST_F(ModulesTest, RecoverRefusals) {
    car->SetActive(true, 0);
    // WithRoute is not called, so the tracker stays unbound for the whole test, also for the arena
    // crash below.
    ASSERT_FALSE(car->wpTracker.Inited);
    car->Recover();
    EXPECT_FALSE(car->Recovering) << "no route tracker: nowhere to go";
    car->isArena = true;
    car->Crash();
    EXPECT_TRUE(car->Crashed) << "a refused recovery leaves Crashed set";
}

TEST_F(ModulesTest, DelayedCallsDieWithTheCar) {
    WithRoute();
    car->SetActive(true, 0);
    car->Recover();
    ASSERT_TRUE(car->Recovering);
    Object::Destroy(car->gameObject());
    // The fixture's pointer would otherwise still point at the destroyed car.
    car = nullptr;
    Frames(40);  // the 0.5 s call and the 0.2 s sound call would run on a freed car
    // There is no value to compare: getting through 40 frames, 0.8 s and so past both calls, is
    // the result.
    SUCCEED();
}

TEST_F(ModulesTest, SlowDownLaw) {
    Frames(1);  // a frame of 0.02 s: the routine's first step uses it
    Move({0, 0, 20});
    car->SetActive(true, 0);
    car->LockInputs(false);
    // No frame has run since Move, so LockInputs itself takes the first step. With dt = 0.02 that
    // gives 20 * 0.995 * 0.995, about 19.80; the fast form below gives about 19.60.
    EXPECT_NEAR(Body()->velocity().magnitude(), 20 * (1 - 0.005f) * (1 - 0.005f), 1e-3) << "s (1 - dt/4)^2";
    EXPECT_FALSE(car->inputs.Enabled);
    // Ends the first routine, so that two slow-downs do not act on the same body.
    car->CancelSlowDown();
    Move({0, 0, 20});
    car->LockInputs(true);
    EXPECT_NEAR(Body()->velocity().magnitude(), 20 * 0.99f * 0.99f, 1e-3) << "fast: s (1 - dt/2)^2";
    car->inputs.SetEnabled(true);
    Body()->setVelocity({0, 0, 15});
    Frames(1);
    Frames(1);
    EXPECT_GT(Body()->velocity().magnitude(), 14) << "inputs back: the routine ends without touching the velocity";
    car->LockInputs(true);
    // Scaling the speed down would not reach 0 by itself. Once the squared speed is down to 3,
    // about 1.73 m/s, the rest must be gone within two frames.
    EXPECT_GT(RunUntil(30, [&] { return Body()->velocity().sqrMagnitude() <= 3.0f; }), 0);
    Frames(2);
    EXPECT_NEAR(Body()->velocity().x, 0, 1e-3);
    EXPECT_NEAR(Body()->velocity().z, 0, 1e-3);
    for (auto& w : E().wheels) EXPECT_EQ(w->motorTorque, 0);
}

TEST_F(ModulesTest, RecoveryTimeouts) {
    // Without a bound tracker a recovery is refused, as RecoverRefusals shows, and no row could
    // time out.
    WithRoute();
    car->SetActive(true, 0);
    // yaw: the car's heading against the route's direction (+z), degrees; the recovery angle is 75.
    struct Row { int grounded; bool collision; float speed; float yaw; float timeout; const char* what; } rows[] = {
        {2, false, 0, 0, 1.1f, "fewer than 3 wheels down"},
        {4, true, 1, 0, 1.2f, "against an off-road wall below 3 m/s"},
        {4, true, 5, 0, -1, "moving on at 5 m/s against the wall"},
        {4, false, 1, 76, 1.2f, "turned across the road beyond the recovery angle, below 3 m/s"},
        {4, false, 1, -76, 1.2f, "turned the other way beyond the recovery angle"},
        {4, false, 1, 74, -1, "turned just inside the recovery angle"},
        {4, false, 5, 120, -1, "turned across the road but moving at 5 m/s"},
    };
    for (const Row& r : rows) {
        Frames(30);  // any earlier recovery is over
        ASSERT_FALSE(car->Recovering);
        car->waitForRecoverSeconds = 0;
        float t = 0;
        bool recovered = false;
        // 3 s is well past the longest timeout of 1.2 s, so a row that expects no recovery has had
        // ample time to show one.
        while (t < 3 && !recovered) {
            Frames(1);
            t += 0.02f;
            // These values are forced after the frame and just before _Update, because the frame
            // steps the real car and could replace them.
            car->engine.GroundedWheels = r.grounded;
            car->HasCollision = r.collision;
            const Quaternion heading = Quaternion::Euler(0, r.yaw, 0);
            car->transform()->setRotation(heading);
            Move(heading * Vector3{0, 0, r.speed});
            car->_Update();
            recovered = car->Recovering;
        }
        // A negative timeout means that no recovery is expected. The wait must then be 0 as well,
        // so a counter that is slowly filling up also fails.
        if (r.timeout < 0) {
            EXPECT_FALSE(recovered) << r.what;
            EXPECT_EQ(car->waitForRecoverSeconds, 0) << r.what;
        } else {
            EXPECT_TRUE(recovered) << r.what;
            // The tolerance is one frame: 1.1 s is 55 frames and 1.2 s is 60.
            EXPECT_NEAR(t, r.timeout, 0.021f) << r.what;
        }
    }
}
