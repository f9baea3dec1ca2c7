/*
 * Drives the chase camera rig against a real car and checks its mode, anchor, pose, field of view
 * and audio listener after a set number of frames. The fixture places the rig in a started
 * Training race, and each test then binds it to the player slot with DoCameraSettings before
 * reading anything. The mode reached by cycling is also written to the game's options, so several
 * tests check the rig and the saved index together. Race state is set by hand through the level,
 * the slot's demo flag and the stepper's hooks around a step.
 */
#include <vector>

#include "engine/audio/AudioListener.h"
#include "engine/core/LayerMask.h"
#include "engine/render/Camera.h"
#include "tests/vehicles/RaceSlotFixture.h"
#include "vehicles/camera/SwitchCamera.h"
#include "vehicles/camera/VehicleCamera.h"

namespace {

/// The rig on "MainCamera" (its own camera) bound to a real car in a player slot.
class RaceCameraTest : public RaceSlotFixture {
protected:
    Camera* cam = nullptr;
    VehicleCamera* rig = nullptr;

    void SetUp() override {
        RaceSlotFixture::SetUp();
        SetMode(ModeClass::Training);
        MakePlayer();
        GameObject* rigGo = GameObject::Create("MainCamera");
        rigGo->setTag("MainCamera");
        cam = rigGo->AddComponent<Camera>();
        cam->fieldOfView = 60;
        rig = rigGo->AddComponent<VehicleCamera>();
        rig->Cam3D = cam;
        level->vehicleCamera = rig;
        level->levelState = LevelState::Started;
        Frames(30);  // the car settles on the road
    }
    Vector3 CamPos() const { return rig->transform()->position(); }
    /// Distance from the camera to the anchor it follows, on the ground plane, metres.
    float FlatDistanceToTarget() const {
        // The height is dropped because the camera's rise above its anchor would otherwise add to
        // the chase distance.
        Vector3 d = CamPos() - rig->Target->position();
        d.y = 0;
        return d.magnitude();
    }
};

TEST_F(RaceCameraTest, CycleOrderDependsOnReplayAndLicenceAndNeverSavesTheReplayView) {
    rig->DoCameraSettings(player);
    struct Row {
        ModeClass mode;
        bool demo;
        std::vector<CamMode> cycle;
    } rows[] = {
        {ModeClass::Training, false, {CamMode::FPS, CamMode::TPS, CamMode::FPS}},
        {ModeClass::Training, true, {CamMode::FPS, CamMode::REPLAY, CamMode::TPS, CamMode::FPS}},
        {ModeClass::LicenseMode, true, {CamMode::FPS, CamMode::TPS, CamMode::FPS}},
    };
    // Each row starts from the chase view, so the first press gives FPS. In the Training demo row
    // the presses give FPS, REPLAY, TPS, FPS, and the saved index stays on FPS during the REPLAY
    // step.
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(ModeClassName(row.mode)) + (row.demo ? " demo" : " race"));
        SetMode(row.mode);
        player->demo = row.demo;
        rig->mode = CamMode::TPS;
        gm->options.currentCamInd = 0;
        std::vector<CamMode> seen;
        for (size_t i = 0; i < row.cycle.size(); ++i) {
            // Read before the press, since a step into REPLAY must leave exactly this value
            // behind.
            const int savedBefore = gm->options.currentCamInd;
            seen.push_back(rig->ChangeCamera(true));
            EXPECT_EQ(gm->options.currentCamInd, seen.back() == CamMode::REPLAY ? savedBefore : static_cast<int>(seen.back()));
        }
        EXPECT_EQ(seen, row.cycle);
    }
}

// With no replay points the first frame drops to TPS and takes the rally anchor even though the
// type is Arcade. The arcade anchor follows one frame later.
TEST_F(RaceCameraTest, SavedReplayViewWithoutPointsFallsBackThroughOneRallyChaseStep) {
    rig->camType = VehicleCamera::CamType::Arcade;
    gm->options.currentCamInd = static_cast<int>(CamMode::REPLAY);
    rig->DoCameraSettings(player);
    ASSERT_EQ(rig->mode, CamMode::REPLAY);
    Frames(1);
    EXPECT_EQ(rig->mode, CamMode::TPS);
    EXPECT_EQ(rig->Target.get(), vehicle.cameraSettings.rallyCamPos.get());
    Frames(1);
    EXPECT_EQ(rig->Target.get(), vehicle.cameraSettings.arcadeCamPos.get());
}

TEST_F(RaceCameraTest, LookBackReturnsToTheExactPoseItStartedFrom) {
    rig->DoCameraSettings(player);
    Frames(20);
    const Vector3 pos = CamPos();
    const Quaternion rot = rig->transform()->rotation();
    rig->BackCamera(true);
    Frames(5);
    EXPECT_LT(Vector3::Distance(CamPos(), vehicle.cameraSettings.backViewPos->position()), 0.01f);
    EXPECT_GT(Vector3::Distance(CamPos(), pos), 1.0f);
    // No frame runs between this call and the reads below, so the call itself must put the pose
    // back. The comparison is exact because a restored copy has no rounding error, unlike an eased
    // return.
    rig->BackCamera(false);
    const Vector3 back = CamPos();
    const Quaternion backRot = rig->transform()->rotation();
    EXPECT_EQ(back.x, pos.x);
    EXPECT_EQ(back.y, pos.y);
    EXPECT_EQ(back.z, pos.z);
    EXPECT_EQ(backRot.x, rot.x);
    EXPECT_EQ(backRot.y, rot.y);
    EXPECT_EQ(backRot.z, rot.z);
    EXPECT_EQ(backRot.w, rot.w);
}

// Arcade adds one metre to the 4.5 m chase while the level is Ready; rally adds none. At a 0.02 s
// step the extra metre keeps 0.9964 of itself per step, so it needs about 1280 steps to fall below
// 1 cm, which 1400 frames cover.
TEST_F(RaceCameraTest, ArcadeChaseStandsFurtherBackDuringTheStartLightsOnly) {
    struct Row {
        VehicleCamera::CamType type;
        float atLights;
    } rows[] = {{VehicleCamera::CamType::Arcade, 5.5f}, {VehicleCamera::CamType::Rally, 4.5f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.type == VehicleCamera::CamType::Arcade ? "arcade" : "rally");
        rig->camType = row.type;
        level->levelState = LevelState::Ready;
        rig->DoCameraSettings(player);
        Frames(150);
        EXPECT_NEAR(FlatDistanceToTarget(), row.atLights, 0.05f);
        level->levelState = LevelState::Started;
        Frames(1);
        EXPECT_NEAR(FlatDistanceToTarget(), row.atLights, 0.05f);  // eased away, not dropped
        Frames(1400);  // the extra metre shrinks by 1 - 9 dt² a step, then snaps to 0 below 1 cm
        EXPECT_NEAR(FlatDistanceToTarget(), 4.5f, 0.01f);
    }
}

TEST_F(RaceCameraTest, FieldOfViewSettlesOnItsBaseAtRestAndNarrowsReversing) {
    rig->DoCameraSettings(player);
    ASSERT_EQ(rig->orgFOV, 60);
    // Set after the base of 60 was taken, so 65 is a disturbance to ease away and not a new base.
    cam->fieldOfView = 65;
    Frames(200);
    EXPECT_NEAR(cam->fieldOfView, 60, 0.1f);
    // The speed is set again before every step so that the car cannot slow down, and the reversing
    // view has time to settle 5 degrees under the base.
    stepper->before = [&] { Body()->setVelocity(car->transform()->forward() * -3.0f); };
    Frames(200);
    EXPECT_TRUE(car->MovingReverseDir());
    EXPECT_NEAR(cam->fieldOfView, 55, 0.1f);
}

TEST_F(RaceCameraTest, GameOverRunsTheChaseThenShowsTheFixedShotATenthOfASecondLater) {
    rig->DoCameraSettings(player);
    rig->ChangeCamera(false);
    ASSERT_EQ(rig->mode, CamMode::FPS);
    Frames(5);
    rig->GameOver();
    EXPECT_EQ(rig->mode, CamMode::TPS);
    EXPECT_EQ(rig->Target.get(), vehicle.cameraSettings.arcadeCamPos.get());  // the chase ran once
    EXPECT_FALSE(rig->gameOver);
    // A tenth of a second is five steps of 0.02 s: the flag is still down after four and up after
    // six.
    Frames(4);
    EXPECT_FALSE(rig->gameOver);
    Frames(2);
    EXPECT_TRUE(rig->gameOver);
    Vector3 shot, expected;
    // The expected shot comes from the anchor's pose in the same frame, along the anchor's own
    // axes: 7 m ahead, 2.5 m right and 2 m up.
    stepper->after = [&] {
        const Transform* a = vehicle.cameraSettings.arcadeCamPos.get();
        expected = a->position() + a->forward() * 7.0f + a->right() * 2.5f + a->up() * 2.0f;
    };
    Frames(1);
    shot = CamPos();
    EXPECT_LT(Vector3::Distance(shot, expected), 1e-3f);
}

TEST_F(RaceCameraTest, CameraButtonCyclesUntilTheRaceIsOver) {
    rig->DoCameraSettings(player);
    auto* button = GameObject::Create("CameraButton")->AddComponent<SwitchCamera>();
    button->OnClick();
    EXPECT_EQ(rig->mode, CamMode::FPS);
    EXPECT_EQ(gm->options.currentCamInd, 1);
    level->levelState = LevelState::GameOver;
    // A working press would leave FPS for the next view, so an unchanged mode shows that the click
    // was ignored.
    button->OnClick();
    EXPECT_EQ(rig->mode, CamMode::FPS);
}

TEST_F(RaceCameraTest, OneListenerMovesBetweenTheRigAndTheUICamera) {
    const int ui = LayerMask::NameToLayer("UI");
    // Checked before the shift below, as shifting by a negative layer index is undefined.
    ASSERT_GE(ui, 0);
    GameObject* uiGo = GameObject::Create("UICamera");
    auto* uiCam = uiGo->AddComponent<Camera>();
    uiCam->cullingMask = 1u << ui;
    rig->DoCameraSettings(player);
    // The second demo pass shows that the listener also comes back to the rig after the UI camera
    // has held it.
    for (bool demo : {true, false, true}) {
        SCOPED_TRACE(demo ? "demo" : "race");
        rig->SetAudioListener(demo);
        int enabled = 0;
        for (AudioListener* l : GameObject::FindObjectsOfType<AudioListener>()) enabled += l->enabled();
        EXPECT_EQ(enabled, 1);
        ASSERT_NE(AudioListener::current(), nullptr);
        EXPECT_EQ(AudioListener::current()->gameObject(), demo ? rig->gameObject() : uiGo);
    }
}

}  // namespace
