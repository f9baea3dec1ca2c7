#include <gtest/gtest.h>

#include "engine/core/SceneManager.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "foundation/Track.h"
#include "foundation/Vehicle.h"
#include "race/FinishTrigger.h"
#include "tests/race/LevelFixture.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ObjectRecorder.h"

namespace {
// A training race in a real track scene, loaded as the race launch loads it.
class LevelRaceTest : public LevelFixture {
protected:
    Track* track = nullptr;
    LevelManager* Load(size_t trackIndex, ModeClass mode = ModeClass::Training) {
        if (level) Object::DestroyImmediate(level->gameObject());  // the scene brings its own manager
        level = nullptr;
        track = TrackRace(mode, trackIndex);
        EXPECT_TRUE(SceneManager::LoadScene(track->sceneName));
        Frames(1);
        return LevelManager::Instance;
    }
};
}  // namespace

// Preparation in the scene: the player's car on the first spawn point, ranked, the camera on
// it, a fresh record with the track's cup times, waiting for the start lights.
TEST_F(LevelRaceTest, TrainingRaceIsPreparedOnEveryTrainingTrack) {
    for (size_t i = 0; i < gm->Tracks().size(); ++i) {
        SCOPED_TRACE(gm->Tracks()[i]->sceneName);
        LevelManager* lm = Load(i);
        ASSERT_NE(lm, nullptr);
        ASSERT_NE(lm->Player, nullptr);
        ASSERT_NE(lm->Car(), nullptr) << "the template became a driven car";
        EXPECT_EQ(lm->VehicleData(), gm->GetUserCurrentVehicleDetails() ? gm->GetUserCurrentVehicleDetails()
                                                                        : gm->GetVehicleById(gm->defaultVehicle()));
        ASSERT_NE(lm->Player->spawnpoint, nullptr);
        EXPECT_LT(Vector3::Distance(lm->CarTransform()->position(), lm->Player->spawnpoint->position()), 2.0f);
        EXPECT_EQ(lm->racers, std::vector<IRacer*>{lm->Car()});
        EXPECT_EQ(lm->CurrentRank(), 1);
        ASSERT_NE(lm->vehicleCamera, nullptr);
        ASSERT_NE(lm->Data, nullptr);
        EXPECT_EQ(lm->Data->goldCupScore, track->goldCupScore);
        EXPECT_EQ(lm->Data->bronzeCupScore, track->bronzeCupScore);
        EXPECT_EQ(lm->levelState, LevelState::Initialize);
        EXPECT_TRUE(lm->ais.empty()) << "training has no opponents";
    }
}

// The start lights start the race and its recording; crossing the finish closes it once, pays
// and opens the results.
TEST_F(LevelRaceTest, StartLightsStartTheRaceAndTheFinishClosesIt) {
    LevelManager* lm = Load(0);
    ASSERT_NE(lm, nullptr);
    ASSERT_NE(lm->Car(), nullptr);
    for (int i = 0; i < 400 && lm->levelState != LevelState::Started; ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::Started);
    ASSERT_NE(lm->Player->recorder, nullptr);
    Frames(100);
    EXPECT_TRUE(lm->Player->recorder->isRecording);
    EXPECT_GT(lm->TotalTime(), 1.9f) << "the lap timer runs while racing";

    GameObject* finish = GameObject::Find("FinishTrigger");
    ASSERT_NE(finish, nullptr);
    if (!finish->GetComponent<FinishTrigger>()) finish->AddComponent<FinishTrigger>();
    const int before = gm->finance.money;
    Rigidbody* body = lm->Car()->Rigid.get();
    ASSERT_NE(body, nullptr);
    body->Teleport(finish->transform()->position(), finish->transform()->rotation());
    Frames(3);
    EXPECT_EQ(lm->levelState, LevelState::GameOver);
    EXPECT_GT(lm->Data->gameTime, 1.9f);
    EXPECT_EQ(gm->finance.money - before, lm->Data->money);
    EXPECT_GT(lm->Data->money, 0);
    Frames(60);
    EXPECT_FALSE(lm->Player->recorder->isRecording) << "stopped a second after the end";
}

// An arena run in its real scene: the car driven through the checkpoint's trigger counts it,
// gets its bonus and finds it again more than 120 m away; when the clock runs out and the car
// has stopped, the time-up window opens and, left alone, ends the run, which pays the
// checkpoints.
TEST_F(LevelRaceTest, ArenaCheckpointsTimeOutAndTheIdleWindowEndsTheRun) {
    size_t quarry = 0;
    while (quarry < gm->Tracks().size() && gm->Tracks()[quarry]->sceneName != "QuarryRing") ++quarry;
    ASSERT_LT(quarry, gm->Tracks().size());
    LevelManager* lm = Load(quarry, ModeClass::Arena);
    ASSERT_NE(lm, nullptr);
    ASSERT_NE(lm->Car(), nullptr);
    EXPECT_GE(lm->arenaCheckpointSpawns.size(), 10u);
    for (int i = 0; i < 400 && lm->levelState != LevelState::Started; ++i) Frames(1);
    ASSERT_EQ(lm->levelState, LevelState::Started);
    ASSERT_TRUE(lm->checkpointObj && lm->checkpointObj->gameObject()->activeInHierarchy());
    Rigidbody* body = lm->Car()->Rigid.get();
    ASSERT_NE(body, nullptr);
    for (int reached = 1; reached <= 3; ++reached) {
        SCOPED_TRACE(reached);
        const Vector3 at = lm->checkpointObj->position();
        const float before = lm->Data->countDownTimer;
        body->Teleport(at, lm->checkpointObj->rotation());
        Frames(3);
        EXPECT_EQ(lm->TotalCheckpoints(), reached);
        EXPECT_GT(lm->Data->countDownTimer, before + 7.1f) << "0.06 s a metre, more than 120 m";
        EXPECT_GT(Vector3::Distance(at, lm->checkpointObj->position()), 120.0f);
        Frames(5);
        EXPECT_EQ(lm->TotalCheckpoints(), reached) << "staying on the old spot counts nothing";
    }

    gm->finance.money = 1000;
    lm->Data->countDownTimer = 0.05f;
    Frames(5);
    EXPECT_EQ(lm->levelState, LevelState::Timeout);
    for (int i = 0; i < 600 && !lm->timeUp(); ++i) Frames(1);
    ASSERT_TRUE(lm->timeUp()) << "the stopped car gets the continue offer";
    EXPECT_LT(lm->Car()->VelocityMagnitude, 1.0f);
    EXPECT_EQ(lm->CalculateContinuePrice().amount, 300);
    const int before = gm->finance.money;
    Frames(50 * 12);
    EXPECT_EQ(lm->levelState, LevelState::Timeout);
    Frames(50 * 2);
    EXPECT_EQ(lm->levelState, LevelState::GameOver);
    EXPECT_EQ(lm->Data->checkpointMoney, 300);
    EXPECT_EQ(gm->finance.money - before, lm->Data->money);
}
