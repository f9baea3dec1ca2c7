// The car on Bullet, headless, with scripted input: the whole step as the racer slot runs it.
#include <cstdio>
#include <fstream>

#include <nlohmann/json.hpp>

#include "race/LevelManager.h"
#include "scenes/CarTemplateBuilder.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/devtools/DriveHarness.h"
#include "vehicles/devtools/TelemetryWriter.h"
#include "vehicles/wheels/Wheel.h"

namespace {
// Drives a car through the physics step with scripted input and checks its handling, recovery and
// telemetry. A test places a car, sets InputManager flags that stay pressed until it clears them,
// advances in frames of 0.02 s and then reads the car's state. Most cars come from the fixture's
// Spawn, which also hands them to the slot that steps their controller and anti-roll bar; the last
// test lets DriveHarness create one. Speeds are in m/s and are multiplied by 3.6 for km/h.
bool Finite(const VehicleController& c) {
    return c.Position().isFinite() && c.Rigid->velocity().isFinite() && c.Rigid->angularVelocity().isFinite() &&
           Math::IsFinite(c.engine.RPM);
}
}  // namespace

TEST_F(CarFixture, SettlesAtRideHeightWithoutDriftingSideways) {
    Spawn({0, 0.3f, 0});
    // The car is dropped from 0.3 m, so the springs get time to settle before the first height is
    // taken.
    Seconds(4);
    const Vector3 p0 = car->Position();
    Seconds(2);
    const Vector3 p1 = car->Position();
    EXPECT_EQ(car->GroundedWheels(), 4);
    EXPECT_NEAR(p1.y, p0.y, 0.002f) << "at rest, not bouncing";
    EXPECT_GT(p1.y, -0.05f);
    EXPECT_LT(p1.y, 0.1f) << "the wheels carry the body about at the template's height";
    // The car was spawned at x = z = 0, so this measures the creep over all six seconds, not just
    // the last two.
    EXPECT_LT(Vector3(p1.x, 0, p1.z).magnitude(), 0.02f) << "no creeping sideways or along";
    // The y part of the up vector is the cosine of the tilt, so 0.999 allows about 2.6 degrees.
    EXPECT_GT(car->transform()->up().y, 0.999f);
    EXPECT_FALSE(car->IsDrifting());
}

TEST_F(CarFixture, SlotCreatedAfterItsCarStillStepsTheControllerBeforeTheWheels) {
    Spawn({0, 0.3f, 0});
    // A slot without a car returns at once from its steps, so the fixture's slot no longer drives
    // this car and only the late one does.
    slot->car = nullptr;
    // This slot is created after the wheels, so creation order would put it behind them; its
    // execution order has to bring it ahead.
    auto* late = GameObject::Create("LateSlot")->AddComponent<TestSlot>();
    late->car = car;
    late->bar = slot->bar;
    const std::vector<Wheel*> wheels = car->gameObject()->GetComponentsInChildren<Wheel>();
    ASSERT_EQ(wheels.size(), 4u);
    int steps = 0, wheelsAhead = 0;
    late->onFixed = [&] {
        ++steps;
        // The callback runs once the controller and the bar have stepped. A wheel already stamped
        // with the current time has therefore run before them.
        for (const Wheel* w : wheels) wheelsAhead += w->lastFixedUpdateTime >= Time::time() ? 1 : 0;
    };
    Frames(5);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(wheelsAhead, 0) << "a wheel stepped before the controller in the same physics step";
    // Shows that the wheels did run; otherwise a count of zero wheels ahead could simply mean that
    // none had stepped.
    for (const Wheel* w : wheels) EXPECT_FLOAT_EQ(w->lastFixedUpdateTime, Time::fixedTime()) << "every wheel stepped";
}

TEST_F(CarFixture, FullThrottleClimbsTheGearsToTopSpeed) {
    Spawn();
    Seconds(1);
    InputManager::gasPressed = true;
    // Starting from 0 keeps the first gear that is read from counting as a downshift.
    int lastGear = 0, maxGear = 0;
    bool downshift = false, finite = true;
    float t100 = -1;
    for (int i = 0; i < 50 * 40; ++i) {
        Frames(1);
        finite = finite && Finite(*car);
        const int g = car->engine.CurrentGear;
        downshift = downshift || g < lastGear;
        lastGear = g;
        maxGear = Math::Max(maxGear, g);
        // Only the first crossing is kept. Frame index 299 is the 300th step, hence 6.00 s. If 100
        // km/h is never reached the value stays -1 and fails the lower bound below.
        if (t100 < 0 && car->Speed() * 3.6f >= 100) t100 = (i + 1) * 0.02f;
    }
    std::printf("0-100 km/h: %.2f s, top %.1f km/h\n", t100, car->Speed() * 3.6f);
    EXPECT_TRUE(finite);
    EXPECT_EQ(maxGear, car->engine.NumGears());
    EXPECT_FALSE(downshift) << "full throttle on a straight never shifts down";
    // 150 is the default maxSpeed of the fixture's Spec(), so the two must change together.
    EXPECT_NEAR(car->Speed() * 3.6f, 150, 1.0f) << "the technical level's top speed";
    EXPECT_GE(t100, 4.0f);
    EXPECT_LE(t100, 9.0f);
    EXPECT_NEAR(car->Position().x, 0, 0.05f) << "straight at speed";
}

TEST_F(CarFixture, BrakesFrom100ToRestUnder45Metres) {
    Spawn();
    Seconds(1);
    InputManager::gasPressed = true;
    // RunUntil returns -1 on a timeout, so this stops the test before it could measure braking
    // from a lower speed.
    ASSERT_GT(RunUntil(20, [&] { return car->Speed() * 3.6f >= 100; }), 0);
    InputManager::gasPressed = false;
    InputManager::brakePressed1 = true;
    const Vector3 from = car->Position();
    ASSERT_GT(RunUntil(10, [&] { return car->Speed() < 0.1f; }), 0);
    const float d = (car->Position() - from).magnitude();
    std::printf("100-0 km/h: %.1f m\n", d);
    // Stopping from 27.8 m/s within 45 m takes an average deceleration of about 8.6 m/s² (27.8² /
    // 90).
    EXPECT_LT(d, 45);
    EXPECT_NEAR(car->Position().x, 0, 0.1f) << "brakes in a straight line";
}

TEST_F(CarFixture, CarOnItsRoofIsPutBackOnTheRoute) {
    StraightRoute();
    Spawn({0, 0, 40});
    Seconds(0.2f);  // the wheels wake upright: their rays point down for good
    Body()->Teleport({0, 1.2f, 40}, Quaternion::Euler(0, 0, 180));  // then it rolls onto its roof
    bool recovered = false;
    // Leaves at the first frame that reports a recovery, with four seconds allowed for it.
    for (int i = 0; i < 50 * 4 && !recovered; ++i) {
        Frames(1);
        recovered = car->Recovering;
    }
    ASSERT_TRUE(recovered);
    // Gives the car time to land and settle before its pose is checked.
    Seconds(2);
    std::printf("after recovery: %s\n", TelemetryWriter::Line(*car, Time::time()).c_str());
    EXPECT_GT(car->transform()->up().y, 0.99f) << "upright again";
    EXPECT_NEAR(car->Position().x, 0, 0.2f) << "on the route";
    // The car was turned over at z = 40, so the recovery may not cost it any distance.
    EXPECT_GE(car->Position().z, 40) << "at its progress point or beyond";
    EXPECT_EQ(car->GroundedWheels(), 4);
}

TEST_F(CarFixture, DrivingTheWrongWayRaisesTheSignAndRecovers) {
    auto* lm = GameObject::Create("LevelManager")->AddComponent<LevelManager>();
    // The first waypoint is at the origin (150 * cos 0 - 150 = 0) and the second near (-5, 0, 39),
    // so the route leaves the spawn point roughly along +z.
    Circuit();
    Spawn({0, 0, 0}, Quaternion::Euler(0, 180, 0));  // facing against the route
    lm->wrongWay = GameObject::Create("WrongWay");
    // The sign starts hidden, so seeing it active later means that the running game raised it.
    lm->wrongWay->SetActive(false);
    Body()->setVelocity(car->transform()->forward() * 15);  // already driving the wrong way
    InputManager::gasPressed = true;
    float signAt = -1, recoveredAt = -1;
    for (int i = 0; i < 50 * 10 && recoveredAt < 0; ++i) {
        Frames(1);
        if (signAt < 0 && lm->wrongWay->activeSelf()) signAt = (i + 1) * 0.02f;
        if (car->Recovering) recoveredAt = (i + 1) * 0.02f;
    }
    std::printf("wrong-way sign at %.2f s, recovery at %.2f s\n", signAt, recoveredAt);
    ASSERT_GT(signAt, 0);
    ASSERT_GT(recoveredAt, signAt);
    // The tolerance of 0.1 s is five physics steps either way.
    EXPECT_NEAR(recoveredAt - signAt, 1.0f, 0.1f) << "put back about 1 s after the sign";
    EXPECT_FALSE(lm->wrongWay->activeSelf()) << "the sign goes with the recovery";
    const Vector3 routeDir = car->wpTracker.ProgressPoint.direction;
    // A dot product of 0.9 between unit vectors allows about 26 degrees off the route.
    EXPECT_GT(Vector3::Dot(car->transform()->forward(), routeDir), 0.9f) << "facing along the route again";
}

TEST_F(CarFixture, HandbrakeTurnAtSpeedDrifts) {
    Spawn();
    Seconds(1.5f);  // past the drift grace second
    InputManager::gasPressed = true;
    ASSERT_GT(RunUntil(20, [&] { return car->Speed() * 3.6f >= 90; }), 0);
    ASSERT_FALSE(car->IsDrifting()) << "driving straight is no drift";
    InputManager::steeringRight = true;
    InputManager::handbrakePressed = true;
    float maxSlide = 0;
    float maxSkid = 0;
    // The predicate also records the peaks, as it runs after each frame. It ends at the first
    // drifting frame, so the peaks cover the time up to the drift, or all three seconds if none
    // comes.
    const float t = RunUntil(3, [&] {
        maxSlide = Math::Max(maxSlide, Math::Abs(car->drift.SlideAmount));
        maxSkid = Math::Max(maxSkid, car->drift.SkidTotal);
        return car->IsDrifting();
    });
    std::printf("max skid %.1f\n", maxSkid);
    std::printf("drift after %.2f s, slide %.2f, skid %.1f\n", t, maxSlide, car->drift.SkidTotal);
    EXPECT_GT(t, 0);
    EXPECT_TRUE(Finite(*car));
}

TEST_F(CarFixture, DriftAssistWouldShakeAReversingCar) {
    // Measures the sideways speed while reversing at about 15 km/h, with the drift assist
    // running backwards and with it resting (the built behaviour).
    auto sway = [&](bool skip) {
        // Each run has its own car, 20 m to one side of the origin. Spawn also points the slot at
        // the new car's bar, so the flag must be set after it.
        Spawn({skip ? 20.0f : -20.0f, 0, 0});
        slot->bar->skipDriftAssistReversing = skip;
        Seconds(1);
        // Holding the brake from a standstill makes the car reverse.
        InputManager::brakePressed1 = true;
        RunUntil(10, [&] { return car->SpeedSigned() < -4; });
        double sum = 0;
        int n = 0;
        for (int i = 0; i < 100; ++i) {
            Frames(1);
            const float side = car->LocalVelocity.x;
            // Squaring keeps left and right from cancelling: swings of +0.1 and -0.1 m/s average
            // to 0, but their root mean square is 0.1.
            sum += side * side;
            ++n;
        }
        // The flag outlives the car, so without this release the next car would start reversing
        // during its settling second.
        InputManager::brakePressed1 = false;
        const float rms = static_cast<float>(std::sqrt(sum / n));
        Object::DestroyImmediate(car->gameObject());
        return rms;
    };
    const float resting = sway(true);
    const float running = sway(false);
    std::printf("sideways speed reversing: %.4f m/s with the assist resting, %.4f m/s with it running\n", resting,
                running);
    // Only the resting figure is held to a limit; the running one is printed for comparison.
    EXPECT_LT(resting, 0.05f);
}

TEST_F(CarFixture, TelemetryLineHasEveryMember) {
    Spawn();
    Seconds(0.5f);
    const std::string line = TelemetryWriter::Line(*car, 1.25f);
    // Entries with a value check the state too: a car left standing is in gear 1 with four wheels
    // grounded and no hits.
    for (const char* key : {"\"t\":1.25", "\"speed_kmh\":", "\"gear\":1", "\"rpm\":", "\"grounded\":4", "\"drifting\":false",
                            "\"skid\":", "\"pos\":[", "\"progress\":", "\"recovering\":false", "\"offroad_hits\":0",
                            "\"hit_speed\":0"})
        EXPECT_NE(line.find(key), std::string::npos) << key << " in " << line;
    // JSON has no NaN. No frame runs between this and the next call, so the controller cannot
    // overwrite the value.
    car->engine.RPM = std::nanf("");
    EXPECT_NE(TelemetryWriter::Line(*car, 0).find("\"rpm\":null"), std::string::npos) << "NaN is written as null";
}

TEST_F(CarFixture, DriveHarnessSpawnsAtTheFirstSpawnPointAndWritesTelemetry) {
    StraightRoute();
    GameObject* spawns = GameObject::Create("Spawnpoints");
    for (int i = 0; i < 4; ++i) {
        GameObject* p = GameObject::Create("Spawn" + std::to_string(i), spawns->transform());
        // Gives z = 10, 4, -2 and -8 on alternating sides, so z = 10 belongs to the first point
        // alone.
        p->transform()->setPosition({i % 2 ? 3.0f : -3.0f, 0, 10.0f - 6 * i});
        // A spawn chosen by this tag would land at z = -2 and fail the check below.
        if (i == 2) p->setTag("Respawn");
    }
    CarTemplateBuilder::Register(*content);  // the catalogue car, not the plain body
    const std::string path = testing::TempDir() + "car_telemetry.jsonl";
    DriveHarness* h = DriveHarness::Start({"VireoLark", path, true});
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->car);
    EXPECT_NEAR(h->car->Position().z, 10, 1e-3) << "the first spawn point";
    InputManager::gasPressed = true;
    Seconds(3);
    // Destroy takes effect at the end of a frame, so the harness still writes during the next one:
    // 3 s * 50 + 1 = 151 lines. The file is read only after that.
    Object::Destroy(h->gameObject());
    Frames(1);
    std::ifstream in(path);
    std::string line;
    int lines = 0;
    float lastSpeed = 0;
    while (std::getline(in, line)) {
        // Each line has to be a complete JSON document by itself; a broken one throws and fails
        // the test.
        auto j = nlohmann::json::parse(line);
        for (const char* key : {"t", "speed_kmh", "gear", "rpm", "grounded", "drifting", "skid", "pos", "progress", "recovering"})
            ASSERT_TRUE(j.contains(key)) << key;
        lastSpeed = j["speed_kmh"];
        ++lines;
    }
    EXPECT_EQ(lines, 151) << "one line per physics step (3 s and the frame that ends the harness)";
    EXPECT_GT(lastSpeed, 30);
    EXPECT_FALSE(DriveHarness::Start({"NoSuchCar", "", false})) << "an unknown vehicle is refused";
}
