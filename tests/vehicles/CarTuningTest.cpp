// The catalogue's cars on a flat straight, per class at the base level and at the last upgrade:
// 0-100 km/h, top speed, braking from 100 km/h and the handbrake drift. A tuning change that
// makes a car miss its class's window fails here.
#include <cstdio>
#include <memory>

#include "engine/core/Prefab.h"
#include "foundation/AllSettings.h"
#include "foundation/VehicleDB.h"
#include "tests/vehicles/CarFixture.h"

namespace {
struct Figures {
    float t100 = -1;       // s from rest to 100 km/h
    float top = 0;         // km/h reached after 60 s of full throttle
    float tTop = -1;       // s from rest to 98 % of the level's top speed
    float brake = -1;      // m from 100 km/h to rest
    float skidRatio = 0;   // the handbrake turn's largest skid over the drift limit
    float driftAfter = -1; // s from pulling the handbrake to IsDrifting
    float settleAfter = -1;// s from releasing everything to driving straight (no drift, yaw < 5 deg/s)
    float rpmTop = 0;      // engine speed after the minute of full throttle
    float rpmMax = 0;      // highest engine speed over that minute
    float fillMax = 0;     // highest rev-counter fill over that minute
    bool autoHandbrake = false;  // the automatic handbrake engaged during the standing start
};

const char* ClassName(VehicleClass c) {
    static const char* names[] = {"Rally2WD", "GroupB", "Crossover", "Rally4WD"};
    return names[static_cast<int>(c)];
}

// The designed 0-100 km/h time: 9 s for the slowest class at level 1, each class 0.75 s and
// each technical level 0.55 s quicker, so the fastest class at its last level takes 4 s.
float Target100(VehicleClass c, int level) { return 9.0f - 0.75f * static_cast<int>(c) - 0.55f * (level - 1); }
constexpr float kWindow100 = 0.4f;
}  // namespace

class CarTuning : public CarFixture {
protected:
    AllSettings* settings = nullptr;

    void SetUp() override {
        CarFixture::SetUp();
        // A longer road than the fixture's: a minute at 235 km/h is nearly 4 km.
        Object::DestroyImmediate(ground);
        ground = GameObject::Create("Ground");
        ground->setLayer(Layers::roadLayer);
        ground->AddComponent<MeshCollider>(FlatMesh(6000))->setFriction(1.0f);  // asphalt
        settings = &content->settings;
    }

    VehicleController* SpawnCatalogue(const std::string& id, const VehicleLevelSpec& spec, Vector3 pos = {}) {
        const Prefab* p = Prefab::Find("Car_" + id);
        if (!p) return nullptr;
        GameObject* body = Prefab::Instantiate(p, pos, Quaternion::identity());
        car = CarSetup::Apply(body, spec);
        slot->car = car;
        slot->bar = body->GetComponent<CarAntiRollBar>();
        car->SetActive(true, 0);
        car->SetDrivingAssistState(false);  // the car's own figures, not the assist's pace
        return car;
    }
    void Release() {
        InputManager::gasPressed = InputManager::brakePressed1 = InputManager::handbrakePressed = false;
        InputManager::steeringLeft = InputManager::steeringRight = false;
    }
    void Drop() {
        Release();
        slot->car = nullptr;
        slot->bar = nullptr;
        Object::DestroyImmediate(car->gameObject());
        car = nullptr;
    }
    float Kmh() const { return car->Speed() * 3.6f; }

    Figures Measure(const std::string& id, const VehicleLevelSpec& spec) {
        Figures f;
        // Acceleration and top speed.
        if (!SpawnCatalogue(id, spec)) return f;
        Seconds(1);
        InputManager::gasPressed = true;
        for (int i = 0; i < 50 * 60; ++i) {
            Frames(1);
            if (f.t100 < 0 && Kmh() >= 100) f.t100 = (i + 1) * 0.02f;
            if (f.tTop < 0 && Kmh() >= 0.98f * spec.maxSpeed) f.tTop = (i + 1) * 0.02f;
            f.autoHandbrake = f.autoHandbrake || car->inputs.HandbrakeActive;
            f.rpmMax = Math::Max(f.rpmMax, car->engine.RPM);
            f.fillMax = Math::Max(f.fillMax, car->telemeter.RPMFill);
        }
        f.top = Kmh();
        f.rpmTop = car->engine.RPM;
        Drop();
        // Braking from 100 km/h.
        SpawnCatalogue(id, spec, {10, 0, 0});
        Seconds(1);
        InputManager::gasPressed = true;
        if (RunUntil(30, [&] { return Kmh() >= 100; }) > 0) {
            InputManager::gasPressed = false;
            InputManager::brakePressed1 = true;
            const Vector3 from = car->Position();
            // Held at rest the brake pedal reverses the car: the stop is where it stops going forward.
            if (RunUntil(10, [&] { return car->SpeedSigned() < 0.05f; }) > 0) f.brake = (car->Position() - from).magnitude();
        }
        Drop();
        // Handbrake turn at 80 km/h: throttle, full right lock and the handbrake for 1.5 s, then
        // everything released until the car drives straight again.
        SpawnCatalogue(id, spec, {-10, 0, 0});
        Seconds(1.5f);
        InputManager::gasPressed = true;
        if (RunUntil(30, [&] { return Kmh() >= 80; }) > 0) {
            InputManager::steeringRight = true;
            InputManager::handbrakePressed = true;
            float maxSkid = 0;
            for (int i = 0; i < 75; ++i) {
                Frames(1);
                maxSkid = Math::Max(maxSkid, car->drift.SkidTotal);
                if (f.driftAfter < 0 && car->IsDrifting()) f.driftAfter = (i + 1) * 0.02f;
            }
            f.skidRatio = maxSkid / spec.driftLimit;
            Release();
            f.settleAfter = RunUntil(6, [&] {
                return !car->IsDrifting() && car->Rigid->angularVelocity().magnitude() * Math::Rad2Deg < 5;
            });
        }
        Drop();
        return f;
    }
};

TEST_F(CarTuning, EveryClassMeetsItsTargetsAtBaseLevelAndLastUpgrade) {
    VehicleDB& db = *settings->assets.vehicleDB;
    ASSERT_FALSE(db.vehicleList.empty());
    std::printf("%-16s %-9s lvl  0-100 s  top km/h (level)  to 98%% s  100-0 m  skid/limit  drift s  settle s  rpm@top"
                "  rpm max  fill max  auto-hb\n", "car", "class");
    for (const Vehicle* v : db.vehicleList) {
        const auto* levels = db.FindTechnicSpecs(v->vehicleClass);
        ASSERT_NE(levels, nullptr) << v->vehicleId;
        const int last = v->upgrades.empty() ? v->level : v->maxUpgradeLevel;
        for (int level : {v->level, last}) {
            const VehicleLevelSpec& spec = (*levels)[static_cast<size_t>(level - 1)];
            const Figures f = Measure(v->vehicleId, spec);
            std::printf("%-16s %-9s %3d  %7.2f  %8.1f (%3.0f)  %8.1f  %7.1f  %10.2f  %7.2f  %8.2f  %7.0f  %7.0f  %8.2f  %7s\n",
                        v->vehicleId.c_str(), ClassName(v->vehicleClass), level, f.t100, f.top, spec.maxSpeed, f.tTop,
                        f.brake, f.skidRatio, f.driftAfter, f.settleAfter, f.rpmTop, f.rpmMax, f.fillMax,
                        f.autoHandbrake ? "yes" : "no");
            const std::string what = v->vehicleId + " level " + std::to_string(level);
            EXPECT_NEAR(f.t100, Target100(v->vehicleClass, level), kWindow100) << what << ": 0-100 km/h";
            EXPECT_NEAR(f.top, spec.maxSpeed, spec.maxSpeed * 0.02f) << what << ": the level's top speed";
            EXPECT_GT(f.tTop, 0) << what;
            EXPECT_LT(f.tTop, 45) << what << ": the top speed is reached, not only approached";
            EXPECT_GT(f.brake, 0) << what;
            EXPECT_LT(f.brake, 45) << what;
            EXPECT_GE(f.skidRatio, 1.3f) << what << ": the handbrake turn drifts with margin";
            EXPECT_GT(f.driftAfter, 0) << what;
            EXPECT_GT(f.settleAfter, 0) << what << ": the slide is caught again";
            // The gearing keeps the engine inside its range up to the level's top speed.
            EXPECT_GE(f.rpmTop, 2000) << what << ": engine speed at top speed";
            EXPECT_LE(f.rpmMax, 7000) << what << ": engine speed over the run";
            EXPECT_LE(f.fillMax, 1.0f) << what << ": rev-counter fill";
            EXPECT_FALSE(f.autoHandbrake) << what << ": a standing start at full throttle trips the automatic handbrake";
        }
    }
}
