#include <gtest/gtest.h>

#include <vector>

#include "foundation/Vehicle.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/car/VehicleController.h"

namespace {
// A training race whose player slot holds a car controller whose drifting and crash flags the
// script sets, stepped through the chain at the physics step.
class DriftChainTest : public LevelFixture {
protected:
    Vehicle vehicle;
    VehicleController* car = nullptr;
    float now = 0;
    static constexpr float kStep = 0.02f;

    void SetUp() override {
        LevelFixture::SetUp();
        TrackRace(ModeClass::Training);
        vehicle.currentSpec.technicSpec.driftPoint = 2;
        GameObject* go = GameObject::Create("Car");
        car = go->AddComponent<VehicleController>();
        level->Player = std::make_unique<PlayerComponent>();
        level->Player->go = go;
        level->Player->Self = go->transform();
        level->Player->controller = car;
        level->Player->vehicleData = &vehicle;
        level->PrepareGameData();
        level->levelState = LevelState::Started;
        now = 10;
    }
    // Steps `seconds` of driving with the car drifting or not.
    void Drive(float seconds, bool drifting) {
        car->drift.IsDrifting = drifting;
        const int steps = static_cast<int>(seconds / kStep + 0.5f);
        for (int i = 0; i < steps; ++i) {
            now += kStep;
            level->DriftChainStep(now, kStep);
        }
    }
};
}  // namespace

// Short drifts add up to the start time: 0.3 s, a straight, then 0.2 s start a chain.
TEST_F(DriftChainTest, ShortDriftsAddUpToStartAChain) {
    Drive(0.3f, true);
    EXPECT_FALSE(level->driftStarted);
    Drive(0.5f, false);
    Drive(0.18f, true);
    EXPECT_FALSE(level->driftStarted) << "0.48 s of drifting in all";
    EXPECT_EQ(level->Data->drift, 0);
    Drive(0.02f, true);
    EXPECT_TRUE(level->driftStarted);
    EXPECT_TRUE(level->isDrifting);
    EXPECT_EQ(level->Data->drift, 2) << "the starting step scores";
}

// A straight of 0.9 s keeps the chain and its points; more than 1 s ends it into the total.
TEST_F(DriftChainTest, ShortStraightContinuesLongStraightEndsIntoTheTotal) {
    Drive(0.5f, true);
    ASSERT_TRUE(level->driftStarted);
    Drive(1.0f, true);
    const float chain = level->Data->drift;
    EXPECT_EQ(chain, 2 * 51) << "one scoring step per drifting step from the start";
    Drive(0.9f, false);
    EXPECT_TRUE(level->driftStarted) << "0.9 s straight: the chain goes on";
    EXPECT_EQ(level->Data->totalDrift, 0);
    Drive(0.2f, true);
    EXPECT_EQ(level->Data->drift, chain + 2 * 10) << "the points carry on";
    Drive(1.1f, false);
    EXPECT_FALSE(level->driftStarted);
    EXPECT_EQ(level->Data->drift, 0);
    EXPECT_EQ(level->Data->totalDrift, chain + 2 * 10);
    EXPECT_EQ(level->driftStartCounter, 0);
}

// A crash during a chain loses its points, and the next chain needs 1.5 s of drifting.
TEST_F(DriftChainTest, CrashLosesTheChainAndTheNextNeedsLonger) {
    Drive(1.0f, true);
    ASSERT_GT(level->Data->drift, 0);
    car->DriftFailed = true;
    Drive(0.02f, true);
    EXPECT_FALSE(level->driftStarted);
    EXPECT_FALSE(level->isDrifting);
    EXPECT_EQ(level->Data->drift, 0);
    EXPECT_EQ(level->Data->totalDrift, 0) << "the chain's points are lost";
    EXPECT_EQ(level->driftStartCounter, -1);
    car->DriftFailed = false;
    Drive(1.44f, true);
    EXPECT_FALSE(level->driftStarted) << "1.46 s after the crash";
    Drive(0.08f, true);  // the float sum of 0.02 s steps from -1 reaches 0.5 at 1.5 s or one step later
    EXPECT_TRUE(level->driftStarted) << "1.5 s of drifting";
}

// The chain scores only the player's own drive: not in a replay, not without the car object.
TEST_F(DriftChainTest, ReplayAndMissingCarScoreNothing) {
    level->Player->demo = true;
    Drive(1.0f, true);
    EXPECT_EQ(level->Data->drift, 0);
    level->Player->demo = false;
    level->Player->go = nullptr;
    Drive(1.0f, true);
    EXPECT_EQ(level->Data->drift, 0);
}
