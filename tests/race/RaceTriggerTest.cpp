#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Prefab.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/ui/AlphaAnimation.h"
#include "foundation/LicenseCourse.h"
#include "race/BrakeTrigger.h"
#include "race/CheckpointTrigger.h"
#include "race/FinishTrigger.h"
#include "race/LevelFX.h"
#include "race/LicenseMode.h"
#include "race/SignTrigger.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/car/VehicleController.h"

namespace {
// Real trigger boxes and a real car-shaped body: a controller on the root with a body box and
// four wheel spheres on the wheel layer, moved by teleporting (no gravity).
class RaceTriggerTest : public LevelFixture {
protected:
    Rigidbody* body = nullptr;
    VehicleController* car = nullptr;
    LicenseCourse course;

    void SetUp() override {
        LevelFixture::SetUp();
        Physics::ResetLayerCollisionMatrix();
        Physics::setGravity(Vector3::zero());
        GameObject* root = GameObject::Create("Car");
        root->setLayer(LayerMask::NameToLayer("Player"));
        root->transform()->setPosition({0, 0, -40});
        root->AddComponent<BoxCollider>(Vector3{1.6f, 0.6f, 3.0f}, Vector3{0, 0.5f, 0});
        for (float x : {-0.8f, 0.8f})
            for (float z : {-1.3f, 1.3f}) {
                GameObject* w = GameObject::Create("Wheel", root->transform());
                w->setLayer(LayerMask::NameToLayer("Wheel"));
                w->transform()->setLocalPosition({x, 0, z});
                w->AddComponent<SphereCollider>(0.2f);
            }
        body = root->AddComponent<Rigidbody>();
        car = root->AddComponent<VehicleController>();
        level->Player = std::make_unique<PlayerComponent>();
        level->Player->go = root;
        level->Player->Self = root->transform();
        level->Player->controller = car;
    }
    static GameObject* Box(const char* name, Vector3 center, Vector3 size) {
        GameObject* go = GameObject::Create(name);
        go->transform()->setPosition(center);
        go->AddComponent<BoxCollider>(size)->setTrigger(true);
        return go;
    }
    // Moves the car and runs two steps: the triggers hear it enter, then stay.
    void MoveCar(Vector3 p, float yaw = 0) {
        body->Teleport(p, Quaternion::Euler(0, yaw, 0));
        Frames(2);
    }
    void BrakeCourse() {
        course.missionType = LicenseMissionType::Brake;
        gm->mode = std::make_unique<LicenseMode>(CoreOf(ModeClass::LicenseMode), nullptr, &course);
        level->PrepareGameData();
        level->levelState = LevelState::Started;
    }
};
}  // namespace

// The stop box of a brake course: only a stop with all four wheels inside passes; a wheel
// leaving fails; the car body itself never ends the race as a finish line would.
TEST_F(RaceTriggerTest, BrakeCourseStopBoxTable) {
    // Box x -1..2: with the car yawed 30 degrees at the origin, one rear wheel sticks out.
    auto* finish = Box("Finish", {0.5f, 0, 0}, {3, 4, 4})->AddComponent<FinishTrigger>();
    struct Row {
        const char* name;
        Vector3 stop;
        float yaw;
        bool demo;
        float speedInside;  // m/s while inside
        bool thenLeave;
        int wheelsInside;
        LevelState end;
        bool passed;
    };
    const Row rows[] = {
        {"drives through", {0.5f, 0, 0}, 0, false, 12, true, 4, LevelState::GameOver, false},
        {"stops with three wheels in", {0, 0, 0}, 30, false, 1, false, 3, LevelState::GameOver, false},
        {"stops with four wheels in", {0.5f, 0, 0}, 0, false, 0.5f, false, 4, LevelState::GameOver, true},
        {"still rolling in the box", {0.5f, 0, 0}, 0, false, 1.5f, false, 4, LevelState::Started, false},
        {"a replay is never judged", {0.5f, 0, 0}, 0, true, 0, true, 0, LevelState::Started, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        MoveCar({0, 0, -40});
        BrakeCourse();
        level->deneme = 3;
        level->Player->demo = row.demo;
        car->VelocityMagnitude = row.speedInside;
        MoveCar(row.stop, row.yaw);
        EXPECT_EQ(finish->wheels, row.wheelsInside);
        Frames(2);
        if (row.thenLeave) MoveCar({0, 0, 40});
        EXPECT_EQ(level->levelState, row.end);
        EXPECT_EQ(level->deneme == 1, row.passed) << "a pass resets the attempts";
        if (row.end == LevelState::GameOver && !row.passed) {
            EXPECT_EQ(level->Data->money, 0);
        }
    }
}

// The brake hint: the brake zone starts it for the player's car, the stop box stops it.
TEST_F(RaceTriggerTest, BrakeHintStartsInTheZoneAndStopsAtTheBox) {
    Box("BrakeZone", {0, 0, -10}, {6, 4, 4})->AddComponent<BrakeTrigger>();
    Box("Finish", {0, 0, 10}, {6, 4, 4})->AddComponent<FinishTrigger>();
    std::vector<bool> hints;
    int key;
    Delegates::PingPongBrake.Subscribe(&key, [&](bool on) { hints.push_back(on); });
    BrakeCourse();
    car->VelocityMagnitude = 20;
    MoveCar({0, 0, -10});
    MoveCar({0, 0, 10});
    Delegates::PingPongBrake.Unsubscribe(&key);
    ASSERT_FALSE(hints.empty());
    EXPECT_TRUE(hints.front()) << "started in the zone";
    EXPECT_FALSE(hints.back()) << "stopped at the box";
}

// The finish line ends a race only while it runs (or a replay plays back), and only for a car.
TEST_F(RaceTriggerTest, FinishActsOnlyWhileRacingAndOnlyForACar) {
    Box("Finish", {0, 0, 0}, {6, 4, 2})->AddComponent<FinishTrigger>();
    TrackRace(ModeClass::Training);
    GameObject* crate = GameObject::Create("Crate");
    crate->transform()->setPosition({20, 0, 0});
    crate->AddComponent<BoxCollider>(Vector3{1, 1, 1});
    Rigidbody* crateBody = crate->AddComponent<Rigidbody>();
    struct Row {
        const char* name;
        LevelState from;
        bool demo;
        bool byCar;
        LevelState end;
    };
    const Row rows[] = {
        {"before the start", LevelState::Initialize, false, true, LevelState::Initialize},
        {"racing", LevelState::Started, false, true, LevelState::GameOver},
        {"timed out, rolling", LevelState::Timeout, false, true, LevelState::GameOver},
        {"a crate", LevelState::Started, false, false, LevelState::Started},
        {"a replay", LevelState::Started, true, true, LevelState::GameOver},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        level->PrepareGameData();
        level->levelState = row.from;
        level->Player->demo = row.demo;
        if (row.byCar) MoveCar({0, 0, 0});
        else {
            crateBody->Teleport({0, 0, 0});
            Frames(2);
        }
        EXPECT_EQ(level->levelState, row.end);
        MoveCar({0, 0, -40});
        crateBody->Teleport({20, 0, 0});
        Frames(2);
    }
    // After the end the line no longer counts: the finished race is not evaluated again.
    level->PrepareGameData();
    level->levelState = LevelState::Started;
    level->Player->demo = false;
    MoveCar({0, 0, 0});
    const int money = gm->finance.money;
    MoveCar({0, 0, -40});
    MoveCar({0, 0, 0});
    EXPECT_EQ(gm->finance.money, money);
}

// The arena checkpoint counts the player's car once per placement (its body and four wheels
// enter together) and only while playing; another car never counts.
TEST_F(RaceTriggerTest, CheckpointCountsThePlayerOncePerPlacement) {
    TrackRace(ModeClass::Arena);
    GameObject* cp = Box("Checkpoint", {0, 0, 0}, {6, 4, 2});
    cp->AddComponent<CheckpointTrigger>();
    level->checkpointObj = cp->transform();
    level->checkpointFirstPos = GameObject::Create("FirstPos")->transform();
    level->PrepareGameData();
    level->Data->countDownTimer = 100;  // the arena clock runs with the frames
    level->SpawnCheckpoint();
    MoveCar({0, 0, 0});
    EXPECT_EQ(level->Data->totalCheckpoints, 0) << "not playing yet";
    MoveCar({0, 0, -40});

    level->levelState = LevelState::Started;
    level->SpawnCheckpoint();
    Frames(1);
    MoveCar({0, 0, 0});
    EXPECT_EQ(level->Data->totalCheckpoints, 1) << "five colliders of one car, one count";
    Frames(5);
    EXPECT_EQ(level->Data->totalCheckpoints, 1) << "staying inside counts nothing more";

    // Another car (its own controller) drives through the next placement: not the player's.
    MoveCar({0, 0, -40});
    GameObject* other = GameObject::Create("Other");
    other->transform()->setPosition({30, 0, 0});
    other->AddComponent<BoxCollider>(Vector3{1.6f, 1, 3});
    Rigidbody* otherBody = other->AddComponent<Rigidbody>();
    other->AddComponent<VehicleController>();
    otherBody->Teleport({0, 0, 0});
    Frames(2);
    EXPECT_EQ(level->Data->totalCheckpoints, 1);
    otherBody->Teleport({30, 0, 0});
    MoveCar({0, 0, 0});
    EXPECT_EQ(level->Data->totalCheckpoints, 2) << "the next placement counts the player";
}

// Corner signs arm one after another in a ring; only the armed one reacts, and a sign seen while
// the race is not playing is never shown.
TEST_F(RaceTriggerTest, SignsArmInARingAndShowOnlyWhilePlaying) {
    TrackRace(ModeClass::Training);
    GameObject* root = GameObject::Create("Signs");
    root->setTag("Signs");
    const SignType types[] = {SignType::EasyLeft, SignType::HardRight, SignType::Jump};
    for (int i = 0; i < 3; ++i) {
        GameObject* s = GameObject::Create("Sign", root->transform());
        s->transform()->setPosition({0, 0, 20.0f * static_cast<float>(i + 1)});
        s->AddComponent<BoxCollider>(Vector3{6, 4, 2})->setTrigger(true);
        s->AddComponent<SignTrigger>()->sign = types[i];
    }
    level->easyLeft = GameObject::Create("EasyLeftPicture");
    level->hardRight = GameObject::Create("HardRightPicture");
    level->CacheSigns();
    ASSERT_EQ(level->signs.size(), 3u);
    auto armed = [&] {
        std::vector<int> out;
        for (auto& s : level->signs) out.push_back(s->enabled() ? 1 : 0);
        return out;
    };
    EXPECT_EQ(armed(), (std::vector<int>{1, 0, 0}));

    MoveCar({0, 0, 40});  // the second sign first: not armed, nothing
    EXPECT_EQ(armed(), (std::vector<int>{1, 0, 0}));
    EXPECT_TRUE(level->activeSignList.empty());
    for (int lap = 0; lap < 2; ++lap)
        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(lap * 3 + i);
            MoveCar({0, 0, -40});
            MoveCar({0, 0, 20.0f * static_cast<float>(i + 1)});
            std::vector<int> expected(3, 0);
            expected[static_cast<size_t>((i + 1) % 3)] = 1;
            EXPECT_EQ(armed(), expected);
        }
    // Two laps queued EasyLeft and HardRight twice each (the jump sign has no picture).
    ASSERT_EQ(level->activeSignList.size(), 4u);
    EXPECT_EQ(level->activeSignList[0].get(), level->easyLeft.get());
    EXPECT_EQ(level->activeSignList[1].get(), level->hardRight.get());

    level->levelState = LevelState::Initialize;
    level->StartCoroutine(level->ShowSigns());
    Frames(3);
    EXPECT_TRUE(level->activeSignList.empty()) << "taken and dropped";
    EXPECT_EQ(level->easyLeft->GetComponent<AlphaAnimation>(), nullptr) << "never shown";
    level->levelState = LevelState::Started;
    level->OnSignTriggered(SignType::EasyLeft, 1);
    Frames(2);
    EXPECT_NE(level->easyLeft->GetComponent<AlphaAnimation>(), nullptr) << "shown while playing";
}

// The effects object pools its crash particle one frame after its first frame, inactive.
TEST_F(RaceTriggerTest, LevelEffectsPoolTheCrashParticleAFrameLate) {
    Prefab::Register("TestCrashSparks", [](GameObject& root) { root.setName("Sparks"); });
    GameObject* go = GameObject::Create("LevelFX");
    go->SetActive(false);
    auto* fx = go->AddComponent<LevelFX>();
    fx->metalCrashParticle = "TestCrashSparks";
    go->SetActive(true);
    EXPECT_EQ(LevelFX::Instance, fx);
    Frames(1);
    EXPECT_EQ(fx->GetPooledParticle(), nullptr);
    Frames(1);
    ASSERT_NE(fx->GetPooledParticle(), nullptr);
    EXPECT_FALSE(fx->metalParticlePool->activeSelf());
    Object::DestroyImmediate(go);
    EXPECT_EQ(LevelFX::Instance, nullptr);
}
