#pragma once
#include <functional>
#include <memory>

#include "race/Arena.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/LicenseMode.h"
#include "race/Training.h"
#include "tests/vehicles/CarFixture.h"
#include "vehicles/replay/ObjectRecorder.h"
#include "vehicles/replay/ObjectReplayer.h"

/// Steps one racer slot as the level manager does: its physics step each fixed step (with
/// optional hooks around it), its frame step each frame, before the car's wheels.
class SlotStepper : public Behaviour {
public:
    VehicleComponent* slot = nullptr;
    PlayerComponent* player = nullptr;
    std::function<void()> before, after;
    int executionOrder() const override { return VehicleController::kSlotExecutionOrder; }

protected:
    void FixedUpdate() override {
        if (before) before();
        if (slot) slot->_FixedUpdate();
        if (after) after();
    }
    void Update() override {
        if (player) player->_Update();
    }
};

/// A real car in a player slot, with a game manager (the mode, the options) and a level manager
/// that is never woken (only its state, mode query and slots are used). The car carries the tag
/// "Player", a recorder and a replayer, and the camera anchors of the car templates.
class RaceSlotFixture : public CarFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    LevelManager* level = nullptr;
    PlayerComponent* player = nullptr;  // owned by level->Player
    SlotStepper* stepper = nullptr;
    ObjectRecorder* recorder = nullptr;
    ObjectReplayer* replayer = nullptr;
    Vehicle vehicle;

    void SetUp() override {
        CarFixture::SetUp();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->allSettings = content->NewSettings();
        Frames(1);
        GameObject* levelGo = GameObject::Create("LevelManager");
        levelGo->SetActive(false);
        level = levelGo->AddComponent<LevelManager>();
        LevelManager::Instance = level;
        stepper = GameObject::Create("Stepper")->AddComponent<SlotStepper>();
    }
    void TearDown() override {
        LevelManager::Instance = nullptr;
        CarFixture::TearDown();
    }

    void SetMode(ModeClass c) {
        switch (c) {
        case ModeClass::Arena: gm->mode = std::make_unique<Arena>(nullptr); break;
        case ModeClass::LicenseMode: gm->mode = std::make_unique<LicenseMode>(nullptr); break;
        default: gm->mode = std::make_unique<Training>(nullptr); break;
        }
    }

    /// Adds an anchor bone under the car at a local position (and yaw, degrees).
    static void Anchor(GameObject* carGo, const char* name, Vector3 local, float yaw = 0) {
        GameObject* a = GameObject::Create(name, carGo->transform());
        a->transform()->setLocalPosition(local);
        a->transform()->setLocalRotation(Quaternion::Euler(0, yaw, 0));
    }

    /// Spawns the car at pos, fills the slot and initialises it (not racing yet).
    void MakePlayer(Vector3 pos = {0, 0.6f, 0}) {
        Spawn(pos, Quaternion::identity(), Spec(), false);
        slot->car = nullptr;  // the racer slot steps the car now
        slot->bar = nullptr;
        GameObject* carGo = car->gameObject();
        carGo->setTag("Player");
        recorder = carGo->AddComponent<ObjectRecorder>();
        replayer = carGo->AddComponent<ObjectReplayer>();
        Anchor(carGo, "ArcadeCamPos", {0, 1.2f, -0.5f});
        Anchor(carGo, "RallyCamPos", {0, 1.0f, 0.5f});
        Anchor(carGo, "FrontViewPos", {0, 1.1f, 0.3f});
        Anchor(carGo, "BackViewPos", {0, 1.2f, -1.0f}, 180);
        vehicle.vehicleId = "testcar";
        vehicle.cameraSettings.Init(carGo->transform());
        level->Player = std::make_unique<PlayerComponent>();
        player = level->Player.get();
        player->go = carGo;
        player->Self = carGo->transform();
        player->vehicleData = &vehicle;
        player->Initialize();
        stepper->slot = player;
        stepper->player = player;
    }
};
