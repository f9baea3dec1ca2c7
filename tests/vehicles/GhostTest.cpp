// The AI opponent's driver on a flat road beside a parked player car whose speed, progress and
// brake the tests set by hand.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "foundation/Layers.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/race/AIComponent.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

namespace {
constexpr float kDt = 0.02f;

/// Runs a step function in every fixed step.
class Stepper : public Behaviour {
public:
    std::function<void()> step;

protected:
    void FixedUpdate() override {
        if (step) step();
    }
};

class GhostTest : public CarFixture {
protected:
    Ghost* ghost = nullptr;

    void SetUp() override {
        CarFixture::SetUp();
        Random::InitState(7);
        Spawn({0, 0.6f, -20}, Quaternion::identity(), Spec(), false);  // 150 km/h
        slot->car = nullptr;  // parked: its speed and progress are the tests'
    }

    /// An opponent as the template builds it (body pivot, two ray points 9 cm up at the rear
    /// corners), prepared against the player's car and racing from node 0.
    Ghost* MakeGhost(Vector3 pos, float speedFactor = 0.5f, bool withBody = false) {
        GameObject* go = GameObject::Create("AICar");
        go->transform()->setPosition(pos);
        if (withBody) {  // as the template: a kinematic body with a box, on the opponents' layer
            go->setLayer(Layers::aiLayer);
            go->AddComponent<Rigidbody>()->setKinematic(true);
            go->AddComponent<BoxCollider>(Vector3{1.7f, 1.4f, 4});
        }
        GameObject::Create(Ghost::BODY_PIVOT, go->transform());
        GameObject::Create(Ghost::RAYCAST_POINTS[0], go->transform())->transform()->setLocalPosition({-0.86f, 0.09f, -1.27f});
        GameObject::Create(Ghost::RAYCAST_POINTS[1], go->transform())->transform()->setLocalPosition({0.86f, 0.09f, -1.27f});
        ghost = go->AddComponent<Ghost>();
        ghost->roadLayer = 1u << Layers::roadLayer;
        ghost->obstacleLayer = 1u << Layers::offroad;
        ghost->playerCar = car;
        ghost->Prepare(speedFactor);
        ghost->SetActive(true, 0);
        return ghost;
    }
    /// Physics steps of the driver alone; `each` runs before every step.
    void Steps(int n, const std::function<void()>& each = {}) {
        for (int i = 0; i < n; ++i) {
            if (each) each();
            ghost->_FixedUpdate();
        }
    }
    /// Keeps the player level with the opponent (the rubber band at rest).
    void Level() { car->wpTracker.ProgressDistance = ghost->ProgressDistance(); }
};
}  // namespace

// The ceiling the rubber band aims at, as a multiple of the prepared one, for a gap d (own
// progress minus the player's) and the step's random reach r.
TEST_F(GhostTest, RubberBandAim) {
    struct Row {
        float d;
        int r;
        float factor;
    } rows[] = {
        {-40, 10, 1.25f}, {-40, 14, 1.25f},            // far behind: up to 1.25
        {-16, 12, 0.25f + 6.0f / 17},                  // rising with the gap
        {-22.75f, 12, 1.0f},                           // back at 1 only 22.75 m behind (r = 12)
        {-10, 12, 0.25f}, {-10, 14, 0.25f},            // the jump at the rear border
        {-9.9f, 12, 1.0f}, {0, 12, 1.0f}, {7.9f, 12, 1.0f},  // in between: the prepared ceiling
        {8, 14, 0.9f}, {8, 10, 1 - 2.0f / 19},         // just ahead: at most 0.9
        {12, 12, 1 - 6.0f / 21}, {20, 12, 0.4f}, {40, 10, 0.4f},  // far ahead: down to 0.4
    };
    for (const Row& row : rows)
        EXPECT_NEAR(Ghost::CeilingAim(row.d, row.r, 30), row.factor * 30, 1e-4f) << "d " << row.d << " r " << row.r;
}

// Held at a gap, the ceiling settles where the band aims: above the prepared one behind, below
// it ahead, the prepared one level with the player.
TEST_F(GhostTest, RubberBandMovesTheCeiling) {
    struct Row {
        float playerAhead, start, settles;
    } rows[] = {{40, 1.0f, 1.25f}, {-40, 1.0f, 0.4f}, {0, 0.5f, 1.0f}, {-5, 1.3f, 1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE("player ahead by " + std::to_string(row.playerAhead));
        StraightRoute(-100, 2000);
        MakeGhost({0, 0, 0}, 0.4f);
        ghost->TopSpeed = ghost->orgTopSpeed * row.start;
        Steps(2000, [&] { car->wpTracker.ProgressDistance = ghost->ProgressDistance() + row.playerAhead; });
        EXPECT_TRUE(ghost->Active) << "still on the route";
        EXPECT_NEAR(ghost->TopSpeed / ghost->orgTopSpeed, row.settles, 0.03f);
        Object::DestroyImmediate(ghost->gameObject());
        Object::DestroyImmediate(GameObject::Find("Route"));
    }
}

// For its first 2 s the opponent copies the player's speed; the player's brake ends that at once.
TEST_F(GhostTest, OpeningPhaseCopiesThePlayerUntilTwoSecondsOrTheBrake) {
    for (int brakeAt : {-1, 25}) {
        SCOPED_TRACE(brakeAt < 0 ? "no brake" : "brake at step 25");
        StraightRoute(-100, 2000);
        MakeGhost({0, 0, 0});
        car->LocalForwardVelocity = 7;
        for (int step = 1; step <= 110; ++step) {
            car->inputs.BrakePressed = step == brakeAt;
            Steps(1, [&] { Level(); });
            const bool copying = (brakeAt < 0 || step < brakeAt) && step < 100;
            if (copying) {
                ASSERT_EQ(ghost->CurrentSpeed, 7.0f) << "step " << step;
                ASSERT_TRUE(ghost->introSpeedFromPlayer);
            } else if (step == brakeAt) {
                EXPECT_EQ(ghost->CurrentSpeed, ghost->desiredSpeed);
                EXPECT_FALSE(ghost->introSpeedFromPlayer);
            } else if (step > 101) {
                ASSERT_FALSE(ghost->introSpeedFromPlayer) << "step " << step;
                ASSERT_GT(ghost->CurrentSpeed, 7.0f) << "its own pace at step " << step;
            }
        }
        car->inputs.BrakePressed = false;
        Object::DestroyImmediate(ghost->gameObject());
        Object::DestroyImmediate(GameObject::Find("Route"));
    }
}

// Short airborne moments add up: the time without ground contact is summed across landings, and
// once the sum passes 1 s the opponent is put back on its current waypoint with no speed, however
// short each jump was.
TEST_F(GhostTest, AirborneMomentsAddUpToARecovery) {
    StraightRoute(-100, 2000);
    MakeGhost({0, 0, 0});
    Steps(400, [&] { Level(); });  // up to speed on the road
    ASSERT_TRUE(ghost->grounded);
    ASSERT_GT(ghost->CurrentSpeed, 10.0f);
    ASSERT_EQ(ghost->notGroundedTimer, 0.0f);
    float summed = 0, stretch = 0, longest = 0, before = 0;
    int jumps = 0;
    bool recovered = false;
    auto step = [&] {
        Level();
        before = ghost->notGroundedTimer;
        ghost->_FixedUpdate();
        if (ghost->notGroundedTimer < before) {  // the count started again: a recovery
            recovered = true;
            EXPECT_GT(summed + kDt, 1.0f) << "not before a second in the air in total";
            EXPECT_LT(ghost->CurrentSpeed, 1.0f) << "put back with no speed";
            const Vector3 at = ghost->Position();
            EXPECT_NEAR(at.x, 0, 1e-3f);
            EXPECT_NEAR(at.y, 0, 1e-3f);
            EXPECT_NEAR(Math::Repeat(at.z + 100, 20), 0, 0.05f) << "on a waypoint (every 20 m)";
            return;
        }
        stretch = ghost->grounded ? 0 : stretch + kDt;
        longest = Math::Max(longest, stretch);
        if (!ghost->grounded) summed += kDt;
        EXPECT_NEAR(ghost->notGroundedTimer, summed, 1e-4f) << "kept across landings";
    };
    while (!recovered && jumps < 20) {
        ++jumps;
        ground->SetActive(false);  // a short hop: the road is gone for 0.1 s
        for (int i = 0; i < 5 && !recovered; ++i) step();
        ground->SetActive(true);
        for (int i = 0; i < 75 && !recovered; ++i) step();
    }
    EXPECT_TRUE(recovered);
    EXPECT_GE(jumps, 3) << "the second was made of several jumps";
    EXPECT_LT(longest, 0.6f) << "each of them short";
}

// The random sway is drawn from one side only (or none): on a straight road the opponent keeps
// to the left of the line, and does sway.
TEST_F(GhostTest, SwayGoesToOneSideOnly) {
    StraightRoute(-100, 2000);
    MakeGhost({0, 0, 0}, 0.3f);
    float leftmost = 0, rightmost = 0, strongest = 0;
    int draws = 0, still = 0;
    Steps(3000, [&] {
        Level();
        if (ghost->randomTimer == 0) {  // the last step drew
            ++draws;
            if (ghost->randomSteeringSide == 0) ++still;
        }
        EXPECT_LE(ghost->randomSteeringSide, 0.0f);
        EXPECT_LE(ghost->steeringSmooth, 0.0f);
        strongest = Math::Min(strongest, ghost->randomSteeringSide);
        leftmost = Math::Min(leftmost, ghost->Position().x);
        rightmost = Math::Max(rightmost, ghost->Position().x);
    });
    ASSERT_TRUE(ghost->Active);
    EXPECT_LT(strongest, -1.0f) << "some draws sway";
    EXPECT_GT(still, 0) << "some draws hold the line (of " << draws << ")";
    EXPECT_LT(leftmost, -0.5f);
    EXPECT_LT(rightmost, 0.3f) << "never to the right of the line";
}

// A barrier at the left rear steers right and cancels the sway; one at the right steers left
// and keeps the sway; none: no correction.
TEST_F(GhostTest, SideRaysSteerAwayFromBarriers) {
    struct Row {
        const char* name;
        float barrierX;  // the barrier's face, m to the right (0: none)
        float wallSteer, sway;
    } rows[] = {
        {"left", -0.6f, Math::Lerp(0.25f, 0.12f, 0.6f), 0},
        {"right", 0.6f, -Math::Lerp(0.15f, 0.05f, 0.6f), -2},
        {"none", 0, 0, -2},
    };
    StraightRoute(-100, 2000);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        GameObject* barrier = nullptr;
        if (row.barrierX != 0) {
            barrier = GameObject::Create("Barrier");
            barrier->setLayer(Layers::offroad);
            barrier->transform()->setPosition({row.barrierX + Math::Sign(row.barrierX) * 0.1f, 0, -1});
            barrier->AddComponent<BoxCollider>(Vector3{0.2f, 2, 1});
        }
        MakeGhost({0, 0, 0});
        ghost->wallSteer = 0.5f;
        ghost->randomSteeringSide = -2;
        ghost->randomTimer = 0;
        ghost->randomInterval = 100;  // no new draw in this step
        ghost->collisionDetectionTimer = ghost->collisionDetectionInterval;
        Steps(1, [&] { Level(); });
        EXPECT_NEAR(ghost->wallSteer, row.wallSteer, 1e-3f);
        EXPECT_EQ(ghost->randomSteeringSide, row.sway);
        Object::DestroyImmediate(ghost->gameObject());
        if (barrier) Object::DestroyImmediate(barrier);
    }
}

// At the end of an open route the opponent stops and its object is deactivated; the slot keeps
// the run it recorded up to there and shows the car again for the replay. A slot with no run
// keeps its car hidden and out of the replay.
TEST_F(GhostTest, RouteEndDeactivatesAndTheReplayShowsItsRun) {
    for (bool recorded : {true, false}) {
        SCOPED_TRACE(recorded ? "recorded" : "not recorded");
        MakeRoute({{0, 0, 0}, {0, 0, 20}, {0, 0, 40}, {0, 0, 60}}, false);
        MakeGhost({0, 0, 0});
        GameObject* go = ghost->gameObject();
        AIComponent ai;
        ai.go = go;
        ai.recorder = go->AddComponent<ObjectRecorder>();
        ai.replayer = go->AddComponent<ObjectReplayer>();
        ai.ModeSettings();
        ai.SetActive(true, 0);
        if (recorded) ai.recorder->StartNewRecording(0.1f);
        int ends = 0;
        auto keep = ghost->onRouteEnd;
        ghost->onRouteEnd = [&] {
            ++ends;
            EXPECT_TRUE(go->activeSelf()) << "told before the object goes";
            keep();
        };
        for (int i = 0; i < 1000 && go->activeSelf(); ++i) {
            Level();
            ai._FixedUpdate();
        }
        ASSERT_FALSE(go->activeSelf()) << "gone at the route's end";
        EXPECT_FALSE(ghost->Active);
        EXPECT_GT(ghost->ProgressDistance(), 60.0f);
        EXPECT_EQ(ends, 1);
        const Vector3 where = go->transform()->position();
        ai._FixedUpdate();
        EXPECT_EQ(go->transform()->position(), where) << "a hidden opponent does not move";

        EXPECT_EQ(ai.PrepareOpponentReplay(), recorded);
        EXPECT_EQ(go->activeSelf(), recorded);
        EXPECT_EQ(ai.demo, recorded);
        if (recorded) {
            ai.ModeSettings();
            EXPECT_TRUE(ai.replayer->enabled());
            EXPECT_FALSE(ghost->enabled());
            ASSERT_TRUE(ai.replayer->replayData.exists());
            EXPECT_GT(ai.replayer->replayData.snapshots->size(), 5u);
        }
        ghost->onRouteEnd = nullptr;
        Object::DestroyImmediate(go);
        Object::DestroyImmediate(GameObject::Find("Route"));
    }
}

// Neither an aim point on the driver itself nor a zero top speed makes the pose NaN.
TEST_F(GhostTest, DegenerateAimAndZeroTopSpeedKeepThePoseFinite) {
    struct Row {
        const char* name;
        float speedFactor;
        bool aimOnDriver;
    } rows[] = {{"aim on the driver", 0.5f, true}, {"zero top speed", 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        StraightRoute(-100, 2000);
        MakeGhost({0, 0, -100}, row.speedFactor);  // on the route's first point
        if (row.aimOnDriver) {
            ghost->randomTimer = 0;
            ghost->randomInterval = 100;
            ghost->wpTracker.positionOffset = 0;  // the target sits where the driver is
        }
        Steps(1, [&] { Level(); });
        EXPECT_TRUE(Math::IsFinite(ghost->currentSteeringAngle));
        Steps(20, [&] { Level(); });
        EXPECT_TRUE(ghost->Position().isFinite());
        EXPECT_TRUE(ghost->transform()->rotation().isFinite());
        EXPECT_TRUE(ghost->bodyPivot->rotation().isFinite());
        Object::DestroyImmediate(ghost->gameObject());
        Object::DestroyImmediate(GameObject::Find("Route"));
    }
}

// The opponent's kinematic body sweeps along with the driver: it is where the car is and moves
// with the car's speed, so the player's car meets a moving car.
TEST_F(GhostTest, KinematicBodyMovesWithTheDriver) {
    StraightRoute(-100, 2000);
    MakeGhost({3, 0, 0}, 0.5f, true);
    Rigidbody* body = ghost->GetComponent<Rigidbody>();
    auto* stepper = GameObject::Create("Stepper")->AddComponent<Stepper>();
    stepper->step = [&] {
        Level();
        ghost->_FixedUpdate();
    };
    Frames(400);
    ASSERT_GT(ghost->CurrentSpeed, 10.0f);
    const Vector3 at = ghost->Position();
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(at + Vector3{0, 5, 0}, Vector3::down(), hit, 10, 1u << Layers::aiLayer));
    EXPECT_NEAR(hit.point.x, at.x, 0.05f);
    EXPECT_NEAR(hit.point.z, at.z, ghost->CurrentSpeed * kDt + 0.05f) << "within a step of the car";
    EXPECT_NEAR(Vector3::Dot(body->velocity(), ghost->transform()->forward()), ghost->CurrentSpeed, 0.5f);
}
