// Labels that follow the player's car or a world object, the race's fade cover when a new fade
// starts during one, and the brake button's pulse.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "foundation/Delegates.h"
#include "foundation/ScaleTweener.h"
#include "race/CheckpointMarker.h"
#include "race/FrenVurgula.h"
#include "race/GameManager.h"
#include "race/Intro.h"
#include "race/LevelManager.h"
#include "race/UIFollowObject.h"
#include "race/UIFollowTarget.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/foundation/LogCapture.h"
#include "vehicles/camera/VehicleCamera.h"

namespace {
// Both follow components are expected to log this same text: UIFollowTarget when the car has no
// part of the wanted name, UIFollowObject when its target was never set.
constexpr const char* kNoTarget = "Expected to have 'target' set to a valid transform";

// Builds a scene with just a tagged camera and a UI root. Cars, labels and managers are added by
// each test, so a test that skips MakeManagers also covers labels running without a game or level
// manager. The expected values below count on a frame of 0.02 s.
class FollowLabelTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ScreenRoot::SetScreenSize(1280, 720);  // 1.5 UI units per pixel
        GameObject* camGo = GameObject::Create("Main Camera");
        // Nothing hands this camera to the labels, yet the tests expect to find it in them, so the
        // tag has to be there before a label looks for its camera.
        camGo->setTag("MainCamera");
        cam = camGo->AddComponent<Camera>();
        GameObject* root = GameObject::Create("UI Root");
        root->AddComponent<ScreenRoot>();
        ui = root;
    }
    // The two Instance pointers and the delegates are static and outlive the scene. They are
    // cleared before the scene goes, so that the next test or table row neither sees the old
    // managers nor raises an event into a dead listener.
    void TearDown() override {
        GameManager::Instance = nullptr;
        LevelManager::Instance = nullptr;
        Delegates::ClearAll();
        EngineFixture::TearDown();
    }
    // The player's car 10 m ahead of the camera with a part named "Roof" `offset` from its centre.
    Transform* MakeCar(Vector3 offset = {}) {
        // Returns the roof, not the car: tests compare it with the label's target, and reach the
        // car through parent().
        GameObject* car = GameObject::Create("Car");
        car->setTag("Player");
        car->transform()->setPosition({0, 0, 10});
        GameObject* roof = GameObject::Create("Roof", car->transform());
        roof->transform()->setLocalPosition(offset);
        return roof->transform();
    }
    // A label under the UI root with one child, parked at (0, 900) when it does not follow.
    UIFollowTarget* MakeLabel() {
        GameObject* label = GameObject::Create("Label", ui->transform());
        GameObject::Create("Badge", label->transform());
        // A sibling of the label rather than its child, so both local positions are in the same
        // space and a parked label reads exactly y = 900.
        GameObject* parked = GameObject::Create("Parked", ui->transform());
        parked->transform()->setLocalPosition({0, 900, 0});
        auto* f = label->AddComponent<UIFollowTarget>();
        f->targetName = "roof";  // part names are matched ignoring case
        f->fixedPos = parked->transform();
        return f;
    }
    // A game and a level manager that never start, with a race camera.
    void MakeManagers(int camInd, bool lookingBack) {
        GameManager* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->setEnabled(false);
        gm->options.currentCamInd = camInd;
        GameManager::Instance = gm;
        GameObject* go = GameObject::Create("LevelManager");
        // Inactive before the component is added, which keeps the level manager's start-up from
        // running; Instance is therefore set by hand below. The camera rig is built the same way.
        go->SetActive(false);
        LevelManager* lm = go->AddComponent<LevelManager>();
        GameObject* rig = GameObject::Create("Rig");
        rig->SetActive(false);
        lm->vehicleCamera = rig->AddComponent<VehicleCamera>();
        lm->vehicleCamera->setBackCameraActive(lookingBack);
        LevelManager::Instance = lm;
    }
    // Reads the first child's own flag, so the object must have a child. Visibility is switched on
    // the child while the label itself stays active and can go on updating.
    static bool ChildShown(Component* c) { return c->transform()->GetChild(0)->gameObject()->activeSelf(); }
    void Seconds(double s) { RunTo(Time::time(), s); }
    // Advances whole frames until `t` seconds after `start`, and none if that is already past.
    // Measuring from a fixed start lets several calls share one time line without adding up their
    // rounding. The 1e-6 keeps a float sum that lands just short of `t` from costing an extra
    // frame.
    void RunTo(double start, double t) {
        while (Time::time() - start < t - 1e-6) Frames(1);
    }
    Camera* cam = nullptr;
    GameObject* ui = nullptr;
};
}  // namespace

// Each row builds its own scene. The framework has already called SetUp before the loop and calls
// TearDown again after it, so both must bear being run twice in a row.
TEST_F(FollowLabelTest, ChaseCameraFollowsEvenOffScreenOtherViewsPark) {
    // `parked` expects the label at y = 900 and `shown` expects its child visible; the latter is
    // checked just for rows that are not parked. A `hideObj` row also has to be at 900, although
    // its `parked` is false.
    const struct {
        const char* name;
        bool managers;
        int camInd;
        bool lookingBack, hideObj, partBehindCamera;
        bool parked, shown;
    } rows[] = {
        {"no managers", false, 0, false, false, false, false, true},
        {"chase camera", true, 0, false, false, false, false, true},
        {"chase camera, part off screen", true, 0, false, false, true, false, true},
        {"hideObj", true, 0, false, true, false, false, false},  // hidden where it was: parked
        {"cockpit camera", true, 1, false, false, false, true, true},
        {"looking back", true, 0, true, false, false, true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        if (row.managers) MakeManagers(row.camInd, row.lookingBack);
        Transform* roof = MakeCar({0, 1, 0});
        UIFollowTarget* label = MakeLabel();
        label->hideObj = row.hideObj;
        // Binding to the car is delayed by 1.5 s, so 1.6 s (80 frames) leaves a few frames of
        // following before the checks.
        Seconds(1.6);
        ASSERT_EQ(label->target.get(), roof);
        ASSERT_EQ(label->mGameCamera.get(), cam);
        // Moved after binding, so the row tests a followed part leaving the view rather than a
        // label that never found it.
        if (row.partBehindCamera) roof->setPosition({0, 1, -20});
        Frames(3);
        const Vector3 at = label->transform()->localPosition();
        EXPECT_EQ(at.y == 900.0f, row.parked || row.hideObj) << at.y;
        if (!row.parked) EXPECT_EQ(ChildShown(label), row.shown);
        TearDown();
    }
}

// The approach is a fraction of the remaining way per frame: with a rate of 2 and 0.02 s that is
// 4%, so a goal 300 units away gives a first step of 12.
TEST_F(FollowLabelTest, FarJumpIsASmoothApproachThatSettlesOnWholeUnits) {
    Transform* roof = MakeCar({3, 0, 0});
    UIFollowTarget* label = MakeLabel();
    label->fixedPos = nullptr;
    Seconds(1.6);  // bound 1.5 s after the first frame
    const Vector3 goal = ScreenRoot::ViewportToWorld(cam->WorldToViewportPoint(roof->position()));
    ASSERT_GT(goal.x, 200);
    // Put back to the centre and off the UI plane, because the label has already been following
    // during the wait.
    label->transform()->setLocalPosition({0, 0, 40});
    Frames(1);
    Vector3 p = label->transform()->localPosition();
    EXPECT_NEAR(p.x, goal.x * 2 * 0.02f, 0.5f) << "one frame covers followDamp x deltaTime of the way";
    // Two steps in one frame: 40 x 0.96 = 38.4, then 38.4 x 0.98 = 37.632.
    EXPECT_NEAR(p.z, 40 * (1 - 2 * 0.02f) * (1 - 0.02f), 0.01f) << "toward the UI plane, then toward depth 0 at half the rate";
    float last = p.x;
    // Strict growth holds only while steps are large. After these frames about an eighth of the
    // way is left (0.96 to the power 51), at least 25 units here, so a step is still about one
    // unit. The 0.5 allows for rounding to a whole unit.
    for (int i = 0; i < 50; ++i) {
        Frames(1);
        const float x = label->transform()->localPosition().x;
        EXPECT_GT(x, last);
        EXPECT_LT(x, goal.x + 0.5f);
        last = x;
    }
    Seconds(12);
    p = label->transform()->localPosition();
    EXPECT_NEAR(p.x, goal.x, 0.5f);
    EXPECT_NEAR(p.y, goal.y, 0.5f);
    EXPECT_NEAR(p.z, 0, 0.01f);
    Frames(50);
    EXPECT_NEAR(label->transform()->localPosition().x, p.x, 1e-3f) << "settled";

    // A rate beyond one frame's worth lands on the point (then its whole unit) without overshooting.
    label->followDamp = 1000;
    // The rate now gives 1000 x 0.02 = 20 times the remaining way, which must be limited to 1.
    // Unlimited, a goal of 300 would throw the label from -300 to 11700.
    label->transform()->setLocalPosition({-300, 0, 0});
    Frames(1);
    EXPECT_NEAR(label->transform()->localPosition().x, std::round(goal.x), 0.01f);
}

// The three blocks share one scene, so their order matters: the first needs a scene without a car,
// and the second removes its car so that the third label can only find the new one.
TEST_F(FollowLabelTest, NoPlayerNoPartOrAVanishedCar) {
    {
        // No object tagged "Player": the label gives up.
        UIFollowTarget* label = MakeLabel();
        Seconds(1.6);
        EXPECT_FALSE(label->enabled());
    }
    {
        LogCapture log;
        GameObject* car = MakeCar()->parent()->gameObject();
        UIFollowTarget* label = MakeLabel();
        label->targetName = "Spoiler";
        Seconds(1.6);
        // One message over 80 frames: the failed search is reported once and not repeated per
        // frame, while the label stays enabled and parked.
        EXPECT_EQ(log.Count(kNoTarget), 1);
        EXPECT_TRUE(label->enabled());
        EXPECT_EQ(label->transform()->localPosition().y, 900.0f);
        Object::DestroyImmediate(car);
    }
    {
        // The car goes away while followed: the label parks.
        Transform* roof = MakeCar();
        UIFollowTarget* label = MakeLabel();
        Seconds(1.6);
        // Proves the label had left its parking place, otherwise the check after the car's removal
        // would pass without testing anything.
        ASSERT_NE(label->transform()->localPosition().y, 900.0f);
        // The roof goes with its parent, so the label's target dies without the label being told;
        // it has to notice on its next update.
        Object::DestroyImmediate(roof->parent()->gameObject());
        Frames(1);
        EXPECT_EQ(label->transform()->localPosition().y, 900.0f);
    }
}

namespace {
// Counts the hook's calls by visibility.
class CountingFollow : public UIFollowObject {
public:
    int shownCalls = 0, hiddenCalls = 0;

protected:
    // The conditional picks one of the two counters and the increment applies to that one.
    void OnUpdate(bool isVisible) override { ++(isVisible ? shownCalls : hiddenCalls); }
};
}  // namespace

// The hook receives the decision to show, not whether the point is on screen: the "kept" row is
// off screen, yet all five calls must report visible.
TEST_F(FollowLabelTest, FollowObjectHidesBehindTheCameraAndOffScreen) {
    const struct {
        const char* name;
        Vector3 at;
        bool orthographic, disableIfInvisible;
        bool shown;
    } rows[] = {
        {"ahead", {1, 0.5f, 10}, false, true, true},
        {"behind the camera", {0, 0, -10}, false, true, false},
        {"behind an orthographic camera", {0, 0, -10}, true, true, true},
        {"off to the side", {50, 0, 10}, false, true, false},
        {"off to the side, kept", {50, 0, 10}, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        SetUp();
        cam->orthographic = row.orthographic;
        GameObject* thing = GameObject::Create("Checkpoint");
        thing->transform()->setPosition(row.at);
        GameObject* marker = GameObject::Create("Marker", ui->transform());
        GameObject::Create("Arrow", marker->transform());
        auto* f = marker->AddComponent<CountingFollow>();
        f->target = thing->transform();
        f->disableIfInvisible = row.disableIfInvisible;
        Frames(5);
        EXPECT_EQ(f->gameCamera.get(), cam);
        EXPECT_EQ(ChildShown(f), row.shown);
        // Five calls for five frames means the first frame counts too, so the camera must be found
        // before the first update.
        EXPECT_EQ(row.shown ? f->shownCalls : f->hiddenCalls, 5) << "the hook runs every frame";
        EXPECT_EQ(row.shown ? f->hiddenCalls : f->shownCalls, 0);
        if (row.shown) {
            const Vector3 p = marker->transform()->localPosition();
            const Vector3 exact = ScreenRoot::ViewportToWorld(cam->WorldToViewportPoint(row.at));
            // This component rounds down, unlike UIFollowTarget, which rounds to the nearest unit:
            // 299.6 becomes 299 here and 300 there.
            EXPECT_EQ(p.x, std::floor(exact.x));
            EXPECT_EQ(p.y, std::floor(exact.y));
            EXPECT_EQ(p.z, 0.0f);
        }
        TearDown();
    }
}

TEST_F(FollowLabelTest, FollowObjectWithoutTargetDisablesItself) {
    LogCapture log;
    GameObject* marker = GameObject::Create("Marker", ui->transform());
    auto* f = marker->AddComponent<CountingFollow>();
    Frames(2);
    EXPECT_EQ(log.Count(kNoTarget), 1);
    EXPECT_FALSE(f->enabled());
    // The hook must not run even once before the component switches itself off.
    EXPECT_EQ(f->shownCalls + f->hiddenCalls, 0);
}

TEST_F(FollowLabelTest, CheckpointMarkerWaitsForTheCheckpointToBePlaced) {
    GameObject* checkpoint = GameObject::Create("Checkpoint");
    checkpoint->transform()->setPosition({0, 0, 20});
    GameObject* top = GameObject::Create("MarkerPoint", checkpoint->transform());
    // Only the parent is switched off; the marker's target keeps its own active flag. The marker
    // therefore has to react to the state of the whole hierarchy, not to the target's own flag.
    checkpoint->SetActive(false);
    GameObject* marker = GameObject::Create("Marker", ui->transform());
    GameObject* arrow = GameObject::Create("Arrow", marker->transform());
    marker->AddComponent<CheckpointMarker>()->target = top->transform();
    Frames(3);
    EXPECT_FALSE(arrow->activeSelf()) << "on screen, but not placed yet";
    checkpoint->SetActive(true);
    Frames(1);
    EXPECT_TRUE(arrow->activeSelf());
    checkpoint->transform()->setPosition({0, 0, -20});
    Frames(1);
    EXPECT_FALSE(arrow->activeSelf()) << "behind the car's camera";
}

// The short fade holds full cover for 0.35 s, fades for 0.6 s and hides the cover about 0.2 s
// later. The checks sit inside those phases: 0.3 s in the hold, 0.65 s mid-fade, then 1.10 s and
// 1.20 s on either side of the hiding.
TEST_F(FollowLabelTest, ShortRecoveryDuringALongFadeReplacesIt) {
    GameObject* cover = GameObject::Create("Cover");
    Panel* panel = cover->AddComponent<Panel>();
    auto* intro = cover->AddComponent<Intro>();
    intro->LongRefresh();
    Seconds(1.2 + 0.5);  // halfway through the long fade
    // The long fade must already be visibly under way, or the return to full cover would prove
    // nothing.
    ASSERT_LT(panel->alpha(), 0.8f);
    intro->Refresh();
    const double start = Time::time();
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f);
    RunTo(start, 0.3);
    EXPECT_FLOAT_EQ(panel->alpha(), 1.0f) << "the old fade's tween must not carry on";
    RunTo(start, 0.35 + 0.3);
    EXPECT_GT(panel->alpha(), 0.2f);
    EXPECT_LT(panel->alpha(), 0.8f);
    // The long fade would have hidden the cover 2.4 s after it began: 0.7 s into the new one.
    RunTo(start, 0.75);
    EXPECT_TRUE(cover->activeSelf());
    RunTo(start, 0.35 + 0.6 + 0.15);
    EXPECT_TRUE(cover->activeSelf());
    RunTo(start, 0.35 + 0.6 + 0.25);
    EXPECT_FALSE(cover->activeSelf());
    EXPECT_NEAR(panel->alpha(), 0.0f, 1e-3);
}

namespace {
float ScaleX(GameObject* go) { return go->transform()->localScale().x; }
}  // namespace

TEST_F(FollowLabelTest, BrakeHintPulsesInTheZoneAndStopsAtNormalScale) {
    GameObject* controls = GameObject::Create("Controls");
    GameObject* brake = GameObject::Create("btn_brake", controls->transform());
    // Switched off while the button is put together, so the tweener is fully configured before its
    // components come alive.
    controls->SetActive(false);
    auto* pulse = brake->AddComponent<ScaleTweener>();
    pulse->manual = true;
    pulse->to = {1.3f, 1.3f, 1};
    pulse->duration = 0.3f;
    pulse->style = KelTweener::Style::PingPong;
    brake->AddComponent<FrenVurgula>();
    controls->SetActive(true);
    Frames(10);
    EXPECT_FLOAT_EQ(ScaleX(brake), 1.0f);

    // In the zone: the button pulses past its normal size, again and again.
    Delegates::PingPongBrake.Raise(true);
    float biggest = 1, smallestAfterPeak = 2;
    // 0.8 s of a pulse taking 0.3 s each way: the peak comes near frame 15 and the return near
    // frame 30. The minimum is taken after frame 20 so that the starting scale does not count as
    // the return.
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        biggest = std::max(biggest, ScaleX(brake));
        if (i > 20) smallestAfterPeak = std::min(smallestAfterPeak, ScaleX(brake));
    }
    EXPECT_GT(biggest, 1.25f);
    EXPECT_LT(smallestAfterPeak, 1.1f) << "ping-pong comes back";

    // The finish area: back to normal at once, and it stays there.
    Frames(7);
    // The button has to be clearly enlarged at this moment, or the reset could not be told from a
    // pulse that happened to be at its low point.
    ASSERT_GT(ScaleX(brake), 1.02f);
    Delegates::PingPongBrake.Raise(false);
    // No frame runs after the event, so the handler itself must restore the scale; the 30 frames
    // that follow show that the tween has stopped as well.
    EXPECT_FLOAT_EQ(ScaleX(brake), 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(ScaleX(brake), 1.0f);

    // Hiding and showing the controls mid-pulse stops it.
    Delegates::PingPongBrake.Raise(true);
    Frames(7);
    controls->SetActive(false);
    controls->SetActive(true);
    // Again without a frame in between: switching off and on must reset the scale by itself, and
    // the pulse must not resume afterwards.
    EXPECT_FLOAT_EQ(ScaleX(brake), 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(ScaleX(brake), 1.0f);

    // Hidden controls do not listen.
    controls->SetActive(false);
    // An event raised while the controls are hidden is lost, not remembered: showing them again
    // does not start the pulse.
    Delegates::PingPongBrake.Raise(true);
    controls->SetActive(true);
    Frames(20);
    EXPECT_FLOAT_EQ(ScaleX(brake), 1.0f);
}

TEST_F(FollowLabelTest, BrakeButtonWithoutTweenerIgnoresTheHint) {
    GameObject* brake = GameObject::Create("btn_brake");
    // A scale other than 1 tells a button left alone from one that was reset to normal size.
    brake->transform()->setLocalScale({0.9f, 0.9f, 1});
    auto* hint = brake->AddComponent<FrenVurgula>();
    Delegates::PingPongBrake.Raise(true);
    Frames(10);
    Delegates::PingPongBrake.Raise(false);
    EXPECT_EQ(hint->tweener(), nullptr);
    EXPECT_FLOAT_EQ(ScaleX(brake), 0.9f);
}
