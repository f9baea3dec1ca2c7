// Every track scene carries what a race needs, and a scene that cannot hold a race start is
// refused before its level manager wakes.
#include <gtest/gtest.h>

#include <set>

#include "engine/audio/AudioListener.h"
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "foundation/ContentError.h"
#include "foundation/MenuTree.h"
#include "race/CheckpointTrigger.h"
#include "race/CounterUI.h"
#include "race/Cup3D.h"
#include "race/DriftPanelUI.h"
#include "race/FinishTrigger.h"
#include "race/HUDText.h"
#include "race/Intro.h"
#include "race/LevelFX.h"
#include "race/LevelManager.h"
#include "race/SignTrigger.h"
#include "scenes/TrackLayout.h"
#include "scenes/TrackMarker.h"
#include "tests/scenes/SceneFixture.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/car/VehicleController.h"
#include "vehicles/replay/ReplayCameraPoint.h"
#include "vehicles/replay/ReplayCameraTrigger.h"
#include "vehicles/route/WaypointRoute.h"

namespace {
using KelLib::WaypointSystem::RouteType;
using KelLib::WaypointSystem::WaypointRoute;

// Loads track scenes and inspects the objects they leave behind. One test walks the names in
// `tracks` and compares the level manager's fields with the scene's TrackLayout, one registers
// altered copies of a track definition under new scene names to find the smallest accepted number
// of start lights, and one moves a car in and out of a replay trigger. The tests reach the level
// manager by searching the loaded scene, so a load has to come before the search.
class RaceSceneTest : public SceneFixture {
protected:
    // The static goes back to null before the base class takes the engine down, so the next test
    // cannot meet a pointer to this test's level manager.
    void TearDown() override {
        LevelManager::Instance = nullptr;
        SceneFixture::TearDown();
    }
};
}  // namespace

// A failed ASSERT ends the walk at that track, because the lines after it would follow a null
// pointer; a failed EXPECT lets the remaining checks and tracks run.
TEST_F(RaceSceneTest, EveryTrackHasWhatTheRaceNeeds) {
    ASSERT_GE(tracks.size(), 6u);
    // Turns the layer's index into its bit in a culling mask: an index of 5, for instance, would
    // give 32.
    const uint32_t uiBit = 1u << LayerMask::NameToLayer("UI");
    for (const std::string& name : tracks) {
        SCOPED_TRACE(name);
        ASSERT_NE(SceneManager::LoadSceneImmediate(name), nullptr);
        auto* layout = GameObject::FindObjectOfType<TrackLayout>();
        ASSERT_NE(layout, nullptr);

        // The level manager woke, with its scene fields set.
        auto* lm = GameObject::FindObjectOfType<LevelManager>();
        ASSERT_NE(lm, nullptr);
        EXPECT_EQ(LevelManager::Instance, lm);
        // Compares object identity, not position: the manager must hold the layout's own
        // transforms, so a copy standing at the same place would fail.
        EXPECT_EQ(lm->checkpointFirstPos.get(), layout->checkpointFirstPos.get());
        EXPECT_EQ(lm->checkpointObj.get(), layout->checkpoint.get());

        // The rig carries "MainCamera" as its 3D camera and tilt pivot (an object of its own, so
        // the tilt's reset never turns the rig), with the chase style of the track kind.
        GameObject* camGo = GameObject::FindWithTag("MainCamera");
        ASSERT_NE(camGo, nullptr);
        auto* rig = camGo->GetComponentInParent<VehicleCamera>();
        ASSERT_NE(rig, nullptr);
        EXPECT_EQ(lm->vehicleCamera.get(), rig);
        EXPECT_EQ(rig->Cam3D.get(), camGo->GetComponent<Camera>());
        // `closed` decides both the camera style here and the route type further down, so a closed
        // track must come out as Arcade with ClosedCircuit and an open one as Rally with
        // OpenRoute.
        EXPECT_EQ(rig->camType, layout->closed ? VehicleCamera::CamType::Arcade : VehicleCamera::CamType::Rally);
        EXPECT_EQ(rig->tiltPivot.get(), camGo->transform());
        EXPECT_NE(rig->transform(), camGo->transform());
        // The UI bit must be clear in the 3D camera's mask; otherwise this camera would draw the
        // cup too, which is put on the UI layer.
        EXPECT_EQ(rig->Cam3D->cullingMask & uiBit, 0u);
        // Counts over everything loaded, so a listener that outlived the previous track fails here
        // just as a second one in this scene would.
        EXPECT_EQ(GameObject::FindObjectsOfType<AudioListener>().size(), 1u);

        // The cup, hidden until game over, drawn by the UI camera only.
        ASSERT_NE(lm->cupObj.get(), nullptr);
        EXPECT_NE(lm->cupObj->GetComponent<Cup3D>(), nullptr);
        EXPECT_FALSE(lm->cupObj->activeSelf());
        EXPECT_EQ(lm->cupObj->layer(), LayerMask::NameToLayer("UI"));

        EXPECT_NE(GameObject::FindWithTag("Assist"), nullptr);

        // Start lights, spawn grid, route.
        ASSERT_NE(lm->counterWindow.get(), nullptr);
        auto* lights = lm->counterWindow->GetComponent<CounterUI>();
        ASSERT_NE(lights, nullptr);
        // Three is the fewest the builder accepts, as FewerThanThreeStartLightsIsRefused shows
        // with 2 and 0.
        EXPECT_GE(lights->lights.size(), 3u);
        EXPECT_GE(layout->spawnpoints.size(), 4u);
        auto* route = layout->route->gameObject()->GetComponent<WaypointRoute>();
        ASSERT_NE(route, nullptr);
        EXPECT_EQ(route->routeType, layout->closed ? RouteType::ClosedCircuit : RouteType::OpenRoute);
        EXPECT_EQ(route->waypoints.size(), layout->waypoints.size());

        // Without this check an empty parent would let the loop below pass without testing
        // anything; the corner signs get the same guard.
        ASSERT_GT(layout->replayPositions->childCount(), 0);
        for (Transform* p : layout->replayPositions->children()) {
            EXPECT_NE(p->gameObject()->GetComponent<ReplayCameraPoint>(), nullptr);
            EXPECT_NE(p->gameObject()->GetComponent<ReplayCameraTrigger>(), nullptr);
        }

        // The trigger components on the markers: finish, arena checkpoint, each corner sign.
        EXPECT_NE(layout->finish->gameObject()->GetComponent<FinishTrigger>(), nullptr);
        EXPECT_NE(layout->checkpoint->gameObject()->GetComponent<CheckpointTrigger>(), nullptr);
        ASSERT_GT(layout->signs->childCount(), 0);
        for (Transform* t : layout->signs->children()) {
            auto* trigger = t->gameObject()->GetComponent<SignTrigger>();
            ASSERT_NE(trigger, nullptr) << t->name();
            // The sign is stored twice, on the marker and on the trigger, and the two must agree
            // for each corner.
            EXPECT_EQ(trigger->sign, t->gameObject()->GetComponent<TrackMarker>()->sign) << t->name();
        }
        EXPECT_NE(GameObject::FindObjectOfType<LevelFX>(), nullptr);

        // The UI fields the level switches, the control layouts under one parent.
        EXPECT_TRUE(lm->intro && lm->ingamePanel && lm->playingStateUIs && lm->replayStateUIs && lm->driftUI &&
                    lm->timeUpPanel && lm->gameOverPanel && lm->wrongWay && lm->Huds);
        ASSERT_EQ(lm->controls.size(), 4u);
        // A set keeps equal parents once, so four layouts under one parent leave a single entry,
        // and one stray layout would make it two.
        std::set<Transform*> parents;
        for (auto& c : lm->controls) parents.insert(c->transform()->parent());
        EXPECT_EQ(parents.size(), 1u);
        for (auto sign : {lm->easyLeft, lm->mediumLeft, lm->hardLeft, lm->easyRight, lm->mediumRight, lm->hardRight})
            EXPECT_NE(sign.get(), nullptr);
    }
}

// The refusal is seen from two sides: loading the scene returns without a level manager, while
// calling the builder directly lets the ContentError out. The count of 3 afterwards shows where
// the limit lies.
TEST_F(RaceSceneTest, FewerThanThreeStartLightsIsRefused) {
    // A copy, so that changing the name and the light count leaves the catalogue's definition as
    // it was.
    TrackDefinition def = *content->tracks.front();
    for (int lights : {2, 0}) {
        SCOPED_TRACE(lights);
        def.sceneName = "Lights" + std::to_string(lights);
        def.startLights = lights;
        // The lambda captures `def` by value, so each registered scene keeps the light count it
        // had here when the next pass changes `def`.
        SceneManager::Register(def.sceneName, -1, [def](Scene&) { TrackSceneBuilder::Build(def); });
        SceneManager::LoadSceneImmediate(def.sceneName);
        EXPECT_EQ(GameObject::FindObjectOfType<LevelManager>(), nullptr);
        EXPECT_EQ(LevelManager::Instance, nullptr);
        // Comes after the two null checks, so nothing this direct build does can influence them.
        EXPECT_THROW(TrackSceneBuilder::Build(def), ContentError);
    }
    def.sceneName = "Lights3";
    def.startLights = 3;
    SceneManager::Register(def.sceneName, -1, [def](Scene&) { TrackSceneBuilder::Build(def); });
    SceneManager::LoadSceneImmediate(def.sceneName);
    auto* lm = GameObject::FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    EXPECT_EQ(lm->counterWindow->GetComponent<CounterUI>()->lights.size(), 3u);
}

// Entering a trigger must advance the replay point by one however many colliders the car has, and
// must do so again only after the car has left.
TEST_F(RaceSceneTest, AReplayingCarMovesTheReplayCameraOncePerTrigger) {
    ASSERT_NE(SceneManager::LoadSceneImmediate("ForestCircuit"), nullptr);
    auto* lm = GameObject::FindObjectOfType<LevelManager>();
    ASSERT_NE(lm, nullptr);
    lm->Player = std::make_unique<PlayerComponent>();
    lm->Player->demo = true;
    if (!lm->vehicleCamera) lm->vehicleCamera = GameObject::FindWithTag("MainCamera")->GetComponentInParent<VehicleCamera>();
    lm->CacheReplayCamPoints();
    // Three points let the index go from 0 to 1 to 2 without reaching the end of the list, where
    // running out of points could blur the result.
    ASSERT_GE(lm->replayCamPoints.size(), 3u);
    ASSERT_EQ(lm->currentReplayPointInd, 0);

    // A car body of two colliders, as the car templates build it, driven through the first
    // point's trigger and out again.
    auto* trigger = lm->replayCamPoints[0]->GetComponent<BoxCollider>();
    ASSERT_NE(trigger, nullptr);
    // The collider's centre is in its own local space, so it goes through the transform to take in
    // the trigger's position, rotation and scale.
    const Vector3 inside = trigger->transform()->TransformPoint(trigger->center());
    GameObject* car = GameObject::Create("ReplayingCar");
    car->setLayer(LayerMask::NameToLayer("Player"));
    // Starts 200 units above the trigger, so that the later move down is a real entry and not an
    // overlap from the first frame.
    car->transform()->setPosition(inside + Vector3{0, 200, 0});
    car->AddComponent<BoxCollider>(Vector3{1.8f, 0.6f, 4.2f});
    car->AddComponent<BoxCollider>(Vector3{1.6f, 0.6f, 2.0f}, Vector3{0, 0.6f, 0});
    // Kinematic, so gravity does not pull the car away from where setPosition puts it between
    // frames.
    car->AddComponent<Rigidbody>()->setKinematic(true);
    car->AddComponent<VehicleController>()->playMode = PlayMode::Replaying;
    Frames(2);
    car->transform()->setPosition(inside);
    Frames(3);
    // Counting each collider by itself would have given 2 here.
    EXPECT_EQ(lm->currentReplayPointInd, 1) << "both colliders came in: one move";
    car->transform()->setPosition(inside + Vector3{0, 200, 0});
    Frames(3);
    car->transform()->setPosition(inside);
    Frames(3);
    EXPECT_EQ(lm->currentReplayPointInd, 2) << "in again after leaving: the next move";
}
