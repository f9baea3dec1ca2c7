// The level's UI switches and buttons on real scene objects: control layouts, the counter's
// showing, leaving the results, the replay camera points and the quit event's texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "foundation/CareerDB.h"
#include "foundation/Delegates.h"
#include "foundation/MenuTree.h"
#include "foundation/Track.h"
#include "race/Career.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "race/Training.h"
#include "services/Analytics.h"
#include "tests/engine/core/EngineFixture.h"
#include "vehicles/camera/VehicleCamera.h"
#include "vehicles/controls/InputManager.h"
#include "vehicles/replay/ReplayCameraPoint.h"

namespace {
// Gives each test a real game manager and level manager whose start-up is held back, so the tests
// build just the panels, windows and cameras they need and assign them to the level's fields by
// hand. Anything a test doesn't assign stays unset, and the level's methods have to cope with
// that.
class LevelUITest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The real manager; its start-up (content loading) is not needed here.
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Disabled before any frame runs, so its start-up doesn't begin; the global instance is
        // then assigned by hand because the level reaches the manager through it.
        gm->setEnabled(false);
        GameManager::Instance = gm;
        GameManager::selectedMenuSeason = nullptr;
        // The level manager's object never wakes: its wake prepares a race these tests do not need.
        GameObject* go = GameObject::Create("LevelManager");
        // The object must be inactive before the component is added, since adding a component to
        // an active object would wake it at once.
        go->SetActive(false);
        lm = go->AddComponent<LevelManager>();
    }
    void TearDown() override {
        // These are globals that outlive the test's objects, so they are cleared here or the next
        // test would meet stale pointers, handlers and tilt state.
        GameManager::Instance = nullptr;
        GameManager::selectedMenuSeason = nullptr;
        InputManager::TiltActive = false;
        Delegates::ClearAll();
        EngineFixture::TearDown();
    }
    // The object is created first and switched afterwards, so active sets only its own flag; under
    // an inactive parent it can be active itself and still not show.
    static GameObject* Make(const std::string& name, GameObject* parent = nullptr, bool active = true) {
        GameObject* go = GameObject::Create(name, parent ? parent->transform() : nullptr);
        go->SetActive(active);
        return go;
    }
    // The component is added while the object is still active, and only then is the window put
    // into the wanted state.
    MenuTree* Window(const std::string& name, bool open) {
        auto* w = Make(name)->AddComponent<MenuTree>();
        w->gameObject()->SetActive(open);
        return w;
    }
    // Replay points under a parent tagged as the track builder tags it.
    std::vector<ReplayCameraPoint*> MakeReplayPoints(int n) {
        // The level finds the points through this tag and not through a field, so the parent is
        // needed even when it has no points.
        GameObject* parent = Make("ReplayPositions");
        parent->setTag("ReplayPositionsParent");
        std::vector<ReplayCameraPoint*> points;
        for (int i = 0; i < n; ++i)
            points.push_back(Make("ReplayPoint_" + std::to_string(i), parent)->AddComponent<ReplayCameraPoint>());
        return points;
    }
    // Reads the switch of each point's component, not of its object, in the order the points were
    // made.
    static std::vector<bool> Enabled(const std::vector<ReplayCameraPoint*>& points) {
        std::vector<bool> on;
        for (auto* p : points) on.push_back(p->enabled());
        return on;
    }
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
};
}  // namespace

// One layout is shown at a time, and tilt input is on exactly for the two tilt controls. The cases
// alternate between tilt and non-tilt, so the flag has to change in both directions.
TEST_F(LevelUITest, ControlChangeShowsOnlyTheMatchingLayout) {
    GameObject* parent = Make("Controls");
    // The position in this list must match the numeric value of Control, because the check below
    // compares the index with the enumerator.
    for (const char* n : {"Manual", "SemiAuto", "TiltAuto", "TiltManual"}) lm->controls.emplace_back(Make(n, parent));
    const struct {
        Control control;
        bool tilt;
    } cases[] = {{Control::TiltManual, true}, {Control::Manual, false}, {Control::TiltAuto, true}, {Control::SemiAuto, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.control));
        gm->ChangeControl(c.control);
        lm->ChangeInputControl(c.control);
        EXPECT_EQ(InputManager::TiltActive, c.tilt);
        for (size_t i = 0; i < lm->controls.size(); ++i)
            EXPECT_EQ(lm->controls[i]->activeSelf(), static_cast<int>(i) == static_cast<int>(c.control)) << i;
    }
    // The level was given the four layouts but not their parent, so it reaches the parent through
    // them and switches the whole group without touching the chosen layout.
    lm->ShowHideControls(false);
    EXPECT_FALSE(parent->activeSelf());
    lm->ShowHideControls(true);
    EXPECT_TRUE(parent->activeSelf());
}

// Showing the counter closes the results, opens the in-game panel with its controls, and picks the
// playing group for a race or the replay group for a replay. Running both values in turn shows
// that the second call also puts the first group away.
TEST_F(LevelUITest, CounterShowingClosesResultsAndPicksTheStateGroup) {
    lm->ingamePanel = Make("IngamePanel", nullptr, false);
    lm->playingStateUIs = Make("Playing", lm->ingamePanel);
    lm->replayStateUIs = Make("Replay", lm->ingamePanel);
    GameObject* controls = Make("Controls", lm->ingamePanel, false);
    lm->controls.emplace_back(Make("Manual", controls));
    lm->counterWindow = Make("Counter", nullptr, false);
    for (bool demo : {false, true}) {
        SCOPED_TRACE(demo);
        // Each pass needs a fresh open results window, as the one before has been closed.
        lm->gameOverPanel = Window("Results", true);
        lm->counterWindow->SetActive(false);
        lm->ShowCounter(demo);
        EXPECT_FALSE(lm->gameOverPanel->isOpen()) << "the results are on their way out";
        EXPECT_FALSE(lm->gameOverPanel->lastKucult());
        // The window counts as closed at once, but its object goes only when the animation ends:
        // 16 frames of 0.02 s are 0.32 s, just past the 0.3 s.
        Frames(16);  // the close's fade and zoom take 0.3 s
        EXPECT_FALSE(lm->gameOverPanel->gameObject()->activeSelf());
        EXPECT_EQ(lm->playingStateUIs->activeSelf(), !demo);
        EXPECT_EQ(lm->replayStateUIs->activeSelf(), demo);
        EXPECT_TRUE(lm->ingamePanel->activeSelf());
        EXPECT_TRUE(controls->activeSelf());
        EXPECT_TRUE(lm->counterWindow->activeSelf());
    }
}

// The in-game panel and the time-up window take turns, and the end of the run replaces both with
// the results.
TEST_F(LevelUITest, TimeUpAndGameOverMoveBetweenTheWindows) {
    lm->ingamePanel = Make("IngamePanel");
    lm->timeUpPanel = Window("TimeUp", false);
    lm->gameOverPanel = Window("Results", false);
    lm->TimeUp(true);
    EXPECT_TRUE(lm->timeUp());
    EXPECT_FALSE(lm->ingamePanel->activeSelf());
    lm->TimeUp(false);  // continue: the window closes, the panel comes back
    EXPECT_FALSE(lm->timeUp());
    EXPECT_TRUE(lm->ingamePanel->activeSelf());
    // Opened again so that GameOver meets an open time-up window and has to close it itself,
    // leaving the in-game panel hidden.
    lm->TimeUp(true);
    lm->GameOver();
    EXPECT_FALSE(lm->timeUp());
    EXPECT_FALSE(lm->ingamePanel->activeSelf());
    EXPECT_TRUE(lm->gameOverPanel->gameObject()->activeSelf());
    // No frame runs before the check, so Exit has to hide the results at once and not by way of an
    // animation.
    lm->Exit();
    EXPECT_FALSE(lm->gameOverPanel->gameObject()->activeSelf());
}

// The career's next button hands the played season to the menu through a global, and the plain
// exit clears it, so the menu doesn't open on a season left from an earlier race.
TEST_F(LevelUITest, ExitClearsTheMenuSeasonAndCareerNextSetsIt) {
    Season first, second;
    first.id = "S1";
    second.id = "S2";
    gm->allSettings.assets.careerDB = std::make_unique<CareerDB>();
    // The list holds plain pointers to the two local seasons. The played one is put second, so a
    // lookup that simply took the first entry would fail.
    gm->careerDB()->Seasons = {&first, &second};
    gm->mode = std::make_unique<Career>(nullptr);
    gm->mode->careerSeasonId = "S2";
    lm->gameOverPanel = Window("Results", true);

    lm->CareerNextButton();
    EXPECT_EQ(GameManager::selectedMenuSeason, &second);
    EXPECT_EQ(gm->selectedMenuSeasonDebug, &second);
    lm->ExitButton();
    EXPECT_EQ(GameManager::selectedMenuSeason, nullptr);
    EXPECT_FALSE(lm->gameOverPanel->gameObject()->activeSelf());
}

// Just one point is enabled at any time, and the camera's point always matches the level's index.
// Past the last point a trigger changes nothing.
TEST_F(LevelUITest, ReplayPointsRunInOrderStopAtTheLastAndRestartOnTheNextReplay) {
    auto points = MakeReplayPoints(3);
    auto* cam = Make("MainCamera")->AddComponent<VehicleCamera>();
    lm->vehicleCamera = cam;
    lm->Player = std::make_unique<PlayerComponent>();
    lm->Player->demo = true;

    lm->CacheReplayCamPoints();
    EXPECT_EQ(Enabled(points), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(cam->mode, CamMode::REPLAY);
    EXPECT_EQ(cam->replayCamPoint.get(), points[0]);
    // The index goes 0, 1, 2 and then stays at 2 for the last two calls.
    for (int i = 0; i < 4; ++i) lm->OnReplayTrigger();  // two moves, then past the last point
    EXPECT_EQ(lm->currentReplayPointInd, 2);
    EXPECT_EQ(Enabled(points), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(cam->replayCamPoint.get(), points[2]);

    // Leaving replay mode by hand imitates the end of the first replay. Caching again must go back
    // to point 0, switch off the last point and return the camera to replay mode.
    cam->SetCamMode(CamMode::TPS);  // the race ended; a second replay of the same race
    lm->CacheReplayCamPoints();
    EXPECT_EQ(lm->currentReplayPointInd, 0);
    EXPECT_EQ(Enabled(points), (std::vector<bool>{true, false, false}));
    EXPECT_EQ(cam->mode, CamMode::REPLAY);
    EXPECT_EQ(cam->replayCamPoint.get(), points[0]);
    lm->OnReplayTrigger();
    EXPECT_EQ(Enabled(points), (std::vector<bool>{false, true, false}));
    EXPECT_EQ(cam->replayCamPoint.get(), points[1]);
}

// Two cases leave the camera out of replay mode: a race that is being driven, where the points'
// parent is switched off, and a replay in a scene whose parent has no points.
TEST_F(LevelUITest, ReplayPointsStayOffWithoutAReplayAndWithoutPoints) {
    auto points = MakeReplayPoints(2);
    GameObject* parent = GameObject::FindWithTag("ReplayPositionsParent");
    auto* cam = Make("MainCamera")->AddComponent<VehicleCamera>();
    lm->vehicleCamera = cam;
    lm->Player = std::make_unique<PlayerComponent>();
    lm->CacheReplayCamPoints();  // the race itself: the points are put away
    EXPECT_FALSE(parent->activeSelf());
    EXPECT_TRUE(lm->replayCamPoints.empty());

    // Destroyed at once, so that the next search by tag can't find the old parent with its two
    // points.
    Object::DestroyImmediate(parent);
    MakeReplayPoints(0);
    // The level remembers the parent it found; clearing that makes it search again and find the
    // empty one.
    lm->replayPointsParent = nullptr;
    lm->Player->demo = true;
    lm->CacheReplayCamPoints();
    // A trigger with an empty list must leave the index at 0 and not reach for a point.
    lm->OnReplayTrigger();
    EXPECT_TRUE(lm->replayCamPoints.empty());
    EXPECT_EQ(lm->currentReplayPointInd, 0);
    EXPECT_EQ(cam->replayCamPoint.get(), nullptr);
    EXPECT_NE(cam->mode, CamMode::REPLAY);
}

// The screen name and its detail are empty when there is nothing to name, either because no race
// mode is set or because the game manager is gone.
TEST_F(LevelUITest, QuitScreenNameAndDetailByMode) {
    EXPECT_EQ(lm->SonEkran(), "");
    EXPECT_EQ(lm->EkranDetay(), "");

    Track track;
    track.sceneName = "ForestCircuit";
    gm->mode = std::make_unique<Training>(track, nullptr);
    EXPECT_EQ(lm->SonEkran(), "Training");
    EXPECT_EQ(lm->EkranDetay(), "Track ForestCircuit");

    Season s1, s2;
    s1.id = "S1";
    s2.id = "S2";
    s2.careerEvents.resize(3);
    s2.careerEvents[2].id = "E3";
    gm->allSettings.assets.careerDB = std::make_unique<CareerDB>();
    // Both numbers in the detail are positions counted from 1, not ids: S2 is at index 1 and E3 at
    // index 2, which gives "Event 2 - 3 ". The space at the end is part of the text.
    gm->careerDB()->Seasons = {&s1, &s2};
    gm->mode = std::make_unique<Career>(nullptr);
    gm->mode->careerSeasonId = "S2";
    gm->mode->careerEventId = "E3";
    EXPECT_EQ(lm->SonEkran(), "Career");
    EXPECT_EQ(lm->EkranDetay(), "Event 2 - 3 ");

    GameManager::Instance = nullptr;
    EXPECT_EQ(lm->SonEkran(), "");
}

// The quit and focus handlers as the engine calls them, on a manager that never wakes.
struct QuitProbe : LevelManager {
    using LevelManager::OnApplicationFocus;
    using LevelManager::OnApplicationQuit;
};

// A report needs both an analytics object and a mode with a screen name, and the flag is set only
// when one is made. The steps add the two conditions one after the other and then take the
// analytics object away again.
TEST_F(LevelUITest, QuitIsReportedOncePerFocusOnlyWithAModeAndAnAnalyticsObject) {
    GameObject* go = Make("Probe", nullptr, false);
    auto* probe = go->AddComponent<QuitProbe>();
    probe->OnApplicationQuit();  // no analytics object, no mode
    EXPECT_FALSE(probe->reported);

    Analytics analytics;
    // The global points at a local object, so it has to be reset before the test returns.
    Analytics::Instance = &analytics;
    probe->OnApplicationQuit();  // a plain mode: no screen to report
    EXPECT_FALSE(probe->reported);
    Track track;
    track.sceneName = "ForestCircuit";
    gm->mode = std::make_unique<Training>(track, nullptr);
    probe->OnApplicationQuit();
    EXPECT_TRUE(probe->reported);
    // Losing focus keeps the flag and only gaining it clears it, so a quit that follows a loss of
    // focus still counts as reported.
    probe->OnApplicationFocus(false);
    EXPECT_TRUE(probe->reported);
    probe->OnApplicationFocus(true);
    EXPECT_FALSE(probe->reported);
    // The training mode is still set and the flag is clear, so the missing analytics object alone
    // has to stop this report.
    Analytics::Instance = nullptr;
    probe->OnApplicationQuit();
    EXPECT_FALSE(probe->reported);
}
