/*
 * Drives a player slot and hand-filled AI slots through styling, placing, switching between
 * recording and replaying, and the errors of an incomplete slot. MakePlayer puts a real car in the
 * player slot and hands that slot to the fixture's stepper, so running frames steps it; the AI
 * slots are locals that no stepper knows, and their methods are called directly. The replay test
 * depends on order: record, prepare the replay, then apply the recorder settings, because
 * preparing alone does not yet let the replayer move the car.
 */
#include "engine/render/MaterialLibrary.h"
#include "foundation/MissingComponentError.h"
#include "tests/foundation/LogCapture.h"
#include "tests/vehicles/RaceSlotFixture.h"
#include "vehicles/ai/Ghost.h"
#include "vehicles/car/SetVehicleStyle.h"

namespace {

class RacerSlotTest : public RaceSlotFixture {};

TEST_F(RacerSlotTest, StyleIsAppliedOnceAndMissingStylesAreLogged) {
    // The last two entries fail in different ways: "bare" is found but names no material, while
    // "lost" names one that is never registered. The id "none" used further down has no entry at
    // all.
    vehicle.stickers = {{.id = "red", .mat = "PaintRed"},
                        {.id = "blue", .mat = "PaintBlue"},
                        {.id = "bare", .mat = ""},
                        {.id = "lost", .mat = "PaintNowhere"}};
    MaterialLibrary::Register("PaintRed", MakeMaterial(Shader::CarPaint, {0.8f, 0.1f, 0.1f}, "PaintRed"));
    MaterialLibrary::Register("PaintBlue", MakeMaterial(Shader::CarPaint, {0.1f, 0.2f, 0.8f}, "PaintBlue"));
    MakePlayer();
    auto* styler = car->GetComponent<SetVehicleStyle>();
    ASSERT_NE(styler, nullptr);
    player->SetStyle("blue");
    EXPECT_EQ(styler->styleMaterial, "PaintBlue");
    ASSERT_NE(styler->KasaMesh(), nullptr);
    EXPECT_EQ(styler->KasaMesh()->sharedMaterial(), MaterialLibrary::Find("PaintBlue")) << "the body wears the paint";
    player->SetStyle("red");  // a second call does nothing, even with another style
    EXPECT_EQ(styler->styleMaterial, "PaintBlue");

    struct Row {
        const char* style;
        const char* logged;
    } rows[] = {{"none", "##### testcar hic stil eklenmemis #####"},
                {"bare", "##### style.mat null #####"},
                {"lost", "#####  => rally materiali eksik. #####"}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.style);
        // Clearing the flag lets SetStyle run again; otherwise it would return early, as it did
        // for "red", and log nothing.
        player->styleSetted = false;
        // A name that no sticker uses, so any write by the failing call would show.
        styler->styleMaterial = "Template";
        LogCapture log;
        player->SetStyle(row.style);
        EXPECT_EQ(log.Count(row.logged), 1);
        EXPECT_EQ(styler->styleMaterial, "Template");  // the car keeps its material
    }
}

TEST_F(RacerSlotTest, MissingCarOrSpawnPointStopsWithItsError) {
    PlayerComponent empty;
    // The object exists but carries no car, so it is the car that Initialize misses.
    empty.go = GameObject::Create("NoCar");
    try {
        empty.Initialize();
        ADD_FAILURE() << "no error";
    } catch (const MissingComponentError& e) {
        EXPECT_STREQ(e.what(), "Araba spwn olmadı");
    }
    MakePlayer();
    AIComponent ai;
    // This slot has an object and a transform but no spawn point, and is never initialised.
    ai.go = GameObject::Create("AICar");
    ai.Self = ai.go->transform();
    // The element type is spelled out because the two pointers have different types and a plain
    // braced list could not deduce a common one.
    for (VehicleComponent* slotUnderTest : std::initializer_list<VehicleComponent*>{player, &ai}) {
        try {
            slotUnderTest->Reposition();
            ADD_FAILURE() << "no error";
        } catch (const MissingComponentError& e) {
            EXPECT_STREQ(e.what(), "Spawnpoint yok, reposition yapılamadı");
        }
    }
}

TEST_F(RacerSlotTest, RecorderAndReplayerFollowModeAndDemo) {
    MakePlayer();
    struct Row {
        ModeClass mode;
        bool demo;
        bool recorderOn, replayerOn;
    } rows[] = {
        {ModeClass::Training, false, true, false}, {ModeClass::Training, true, false, true},
        {ModeClass::Arena, false, false, false},   {ModeClass::Arena, true, false, true},
        {ModeClass::LicenseMode, false, false, false}, {ModeClass::LicenseMode, true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(ModeClassName(row.mode)) + (row.demo ? " demo" : " driving"));
        SetMode(row.mode);
        // Both start enabled, so an expected "off" can only come from the call. Driving in Arena,
        // for example, has to switch off both.
        recorder->setEnabled(true);
        replayer->setEnabled(true);
        player->demo = row.demo;
        player->DoReplayRecorderSettings();
        EXPECT_EQ(recorder->enabled(), row.recorderOn);
        EXPECT_EQ(replayer->enabled(), row.replayerOn);
    }
}

TEST_F(RacerSlotTest, OpponentAlwaysStartsFromTheFirstRouteNode) {
    StraightRoute();  // node 5 lies 100 m along
    GameObject* aiCar = GameObject::Create("AICar");
    auto* ghost = aiCar->AddComponent<Ghost>();
    AIComponent ai;
    ai.go = aiCar;
    ai.CacheComponents();
    ASSERT_EQ(ai.aiController.get(), ghost);
    EXPECT_EQ(ai.Self.get(), aiCar->transform());
    // The tracker is moved to 77 m first, so a distance of 0 after SetActive proves a reset. Had
    // node 5 been used, the distance would be 100.
    ghost->wpTracker.Initialize(aiCar->transform(), 0);
    ghost->wpTracker.ProgressDistance = 77;
    ai.SetActive(true, 5);
    EXPECT_TRUE(ghost->Active);
    EXPECT_TRUE(ghost->wpTracker.Enabled);
    EXPECT_EQ(ghost->ProgressDistance(), 0.0f);
}

TEST_F(RacerSlotTest, OpponentStartsOnePlayerCarLengthAheadOfItsSpawnUnlessReplaying) {
    MakePlayer();
    // The AI object below has no car of its own, so the length has to come from the player's car.
    // The check that it exceeds 1 keeps the racing and replaying positions clearly apart.
    const float length = car->ExtendZ();
    ASSERT_GT(length, 1.0f);
    GameObject* spawn = GameObject::Create("Spawn");
    spawn->transform()->SetPositionAndRotation({10, 0, 20}, Quaternion::Euler(0, 90, 0));  // facing +x
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo ? "replaying" : "racing");
        AIComponent ai;
        ai.go = GameObject::Create("AICar");
        ai.go->AddComponent<Ghost>();
        ai.Self = ai.go->transform();
        ai.spawnpoint = spawn->transform();
        ai.demo = demo;
        ai.Reposition();
        // Yaw 90 turns forward to +x: a 4 m car would give {14, 0, 20} when racing and {10, 0, 20}
        // when replaying.
        const Vector3 expected = Vector3{10, 0, 20} + Vector3::right() * (demo ? 0.0f : length);
        EXPECT_LT(Vector3::Distance(ai.Self->position(), expected), 1e-4f);
        // Reposition also leaves the controller set, although CacheComponents was not called here.
        EXPECT_NE(ai.aiController.get(), nullptr);
    }
}

TEST_F(RacerSlotTest, PreparedReplayStopsTheRecorderAndStepsTheReplayerOnceEnabled) {
    SetMode(ModeClass::Training);
    MakePlayer();
    ASSERT_TRUE(recorder->enabled());
    ASSERT_FALSE(replayer->enabled());
    Body()->setVelocity({0, 0, 8});
    recorder->StartNewRecording(0.12f);
    Frames(40);
    ASSERT_TRUE(player->ReplayDataRecorded());
    // Taken by value, because the recorder is told to start a new recording before this sample is
    // compared.
    const Snapshot first = recorder->snapshots.front();

    player->PrepareReplay();
    EXPECT_TRUE(player->demo);
    recorder->StartNewRecording(0.12f);  // would record again if it were still stepped
    Frames(5);
    EXPECT_EQ(recorder->myTime, 0.0f);
    const Vector3 away{30, 0.6f, 30};
    // The car is moved far from the recorded run, so a replayer at work would pull it back by much
    // more than the 0.5 m allowed below.
    car->transform()->setPosition(away);
    car->playMode = PlayMode::Replaying;
    Frames(1);
    EXPECT_LT(Vector3::Distance(car->transform()->position(), away), 0.5f);  // replayer not enabled yet

    player->DoReplayRecorderSettings();
    EXPECT_FALSE(recorder->enabled());
    ASSERT_TRUE(replayer->enabled());
    Vector3 held;
    // The hook reads the position straight after the slot's step, before the wheels can move the
    // car, which is why exact equality holds. It captures a local by reference, so no frame may
    // run once this test body has ended.
    stepper->after = [&] { held = car->transform()->position(); };
    Frames(1);
    EXPECT_EQ(held, first.position);  // the ready replayer holds the car on the first sample
}

}  // namespace
