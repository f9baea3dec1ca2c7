// The race HUD against a level manager without a scene: label formats and the rank gate, the
// set-up after an enable per mission, the drift-chain panel's effects, the 3D cup and the
// radar with their render textures, the speedometer, the flipping label and the debug label.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Shader.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "profile/TrackStat.h"
#include "foundation/Custom.h"
#include "foundation/ColorTweener.h"
#include "foundation/ScaleTweener.h"
#include "race/ArenaRadar.h"
#include "race/CounterUI.h"
#include "race/Cup3D.h"
#include "race/DebugFPS.h"
#include "race/DriftPanelUI.h"
#include "race/FlipLabelText.h"
#include "race/HUDText.h"
#include "race/SpeedMeterUI.h"
#include "race/test.h"
#include "tests/race/LevelFixture.h"

namespace {
TextLabel* NewLabel(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent->transform())->AddComponent<TextLabel>();
}

// Race leaves the HUD object inactive. A test first fills in the level data it wants shown, then
// calls SetActive(true), which starts the wait of one second before the labels are set up.
class HudTest : public LevelFixture {
protected:
    GameObject* hudGo = nullptr;
    HUDText* hud = nullptr;

    /// A training race (scored as `mission`) with every HUD label, the HUD enabled.
    void Race(MissionType mission, ModeClass mode = ModeClass::Training) {
        // A career race has to go through CareerRace, which picks a career event; the other modes
        // take a plain track race.
        if (mode == ModeClass::Career) CareerRace();
        else TrackRace(mode);
        // Set after the race is chosen, because TrackRace brings its own mission: a training race
        // comes out as a time trial.
        gm->levelValues()->missionType = mission;
        // The cup scores 30, 40 and 50 are what the HUD prints as targets, either as plain numbers
        // or as times such as 00:30.000. The second value of each pair is the cup's money.
        Cups({30, 3000}, {40, 2000}, {50, 1000}, 5000);
        // Started lets the per-frame label updates run. Tests that look at the set-up alone switch
        // to Ready after this call.
        level->levelState = LevelState::Started;
        hudGo = GameObject::Create("HUD");
        // Inactive before the component is added, so that enabling happens once the test asks for
        // it and finds the label fields filled.
        hudGo->SetActive(false);
        hud = hudGo->AddComponent<HUDText>();
        // Each row pairs an object name with a pointer to a HUDText member, so one loop creates a
        // label and stores it in the right field. A new HUD label needs a row here, or its field
        // stays empty.
        for (auto [name, field] : std::vector<std::pair<const char*, Ref<TextLabel> HUDText::*>>{
                 {"Rank", &HUDText::rank}, {"TotalRank", &HUDText::totalRank}, {"Time", &HUDText::totalTime},
                 {"Best", &HUDText::bestScore}, {"Gold", &HUDText::goldCupScore},
                 {"Silver", &HUDText::silverCupScore}, {"Bronze", &HUDText::bronzeCupScore},
                 {"Drift", &HUDText::totalDrift}, {"Count", &HUDText::countDownTimer},
                 {"Checkpoint", &HUDText::checkpoint}})
            hud->*field = NewLabel(name, hudGo);
    }
    // Takes the member pointer rather than a label, so a test names the field it checks. It
    // dereferences the field, so Race must have run first.
    std::string Text(Ref<TextLabel> HUDText::*field) const { return (hud->*field)->text(); }
};
}  // namespace

TEST(HudFormat, CountdownIsThreeDigitsWithHalvesToEven) {
    // Ties go to the even neighbour: 2.5 gives 002 while 3.5 gives 004. Other values go to the
    // nearest whole number, so 0.4 gives 000 and 44.6 gives 045.
    const struct { float seconds; const char* shown; } cases[] = {
        {44.6f, "045"}, {2.5f, "002"}, {3.5f, "004"}, {45, "045"}, {0, "000"}, {0.4f, "000"}, {125, "125"}};
    // The pattern's part after the colon sets the minimum width: 000 pads to three digits, 00 to
    // two. The index before it may be written as 0 or 00.
    for (auto c : cases) EXPECT_EQ(HUDText::FormatCount("{00:000}", c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(HUDText::FormatCount("{0:00}", 7), "07");
}

TEST_F(HudTest, CountdownFollowsTheLevelEachFrame) {
    Race(MissionType::Classic, ModeClass::Arena);
    hudGo->SetActive(true);
    // The first pair is spelled out to fix the element type; the braced rows after it convert to
    // that type.
    for (auto [left, shown] : {std::pair{44.6f, "045"}, {2.5f, "002"}, {9.49f, "009"}}) {
        level->Data->countDownTimer = left;
        Frames(1);
        EXPECT_EQ(Text(&HUDText::countDownTimer), shown) << left;
    }
}

TEST_F(HudTest, RankIsShownWithinTheGateAndABriefChangeNever) {
    Race(MissionType::Classic);
    level->Data->rank = 3;
    hudGo->SetActive(true);
    // 20 frames of 0.02 s make 0.4 s.
    Frames(20);  // past the first 0.3 s gate
    ASSERT_EQ(Text(&HUDText::rank), "3");

    // A change from 3 to 2 shows within 0.3 s plus one frame.
    level->Data->rank = 2;
    // Counts the frames until the new rank appears. The limit of 30 frames, 0.6 s, ends the loop
    // when the label stays unchanged, and the check below then fails.
    int frames = 0;
    while (Text(&HUDText::rank) != "2" && frames < 30) Frames(1), ++frames;
    // The bound is 0.32 s, so 16 frames pass and 17 frames, 0.34 s, do not. The extra 1e-4 absorbs
    // float rounding.
    EXPECT_LE(frames * 0.02f, 0.3f + 0.02f + 1e-4f);

    // 2 -> 1 -> 2 within one gate period, just after a write: 1 never shows.
    level->Data->rank = 2;
    // Steps until the gate's timer is back at 0, so the brief change below starts at the beginning
    // of a gate period. Started at a random point, it could straddle a gate and show legitimately.
    for (int i = 0; i < 40 && hud->posCheckTime != 0; ++i) Frames(1);
    Frames(1);
    level->Data->rank = 1;
    bool sawOne = false;
    // Ten frames are 0.2 s, shorter than the 0.3 s gate. The label is read after each frame, so
    // even a single frame showing 1 is caught.
    for (int i = 0; i < 10; ++i) Frames(1), sawOne |= Text(&HUDText::rank) == "1";
    level->Data->rank = 2;
    // Another 0.8 s covers more than two gate periods, enough for a remembered 1 to come out late
    // if the HUD had stored it.
    for (int i = 0; i < 40; ++i) Frames(1), sawOne |= Text(&HUDText::rank) == "1";
    EXPECT_FALSE(sawOne);
    EXPECT_EQ(Text(&HUDText::rank), "2");
}

TEST_F(HudTest, SetUpOneSecondAfterEnableFillsTheLabelsPerMission) {
    // A classic race has no cup targets, so its three cup labels stay empty although Race sets
    // cups. Drift prints the targets as plain numbers, a time trial as times. With no record
    // stored, the best score is 0HIT or a dashed time.
    const struct {
        MissionType mission;
        ModeClass mode;
        const char *best, *gold, *silver, *bronze;
    } cases[] = {
        {MissionType::Classic, ModeClass::Career, "-:--.---", "", "", ""},
        {MissionType::Drift, ModeClass::Training, "0HIT", "30", "40", "50"},
        {MissionType::TimeTrial, ModeClass::Training, "-:--.---", "00:30.000", "00:40.000", "00:50.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mission));
        Race(c.mission, c.mode);
        level->levelState = LevelState::Ready;  // the per-frame updates stay out of the way
        // These values are in place before the HUD is enabled, since the set-up reads them. 61.5
        // lies between 61 and 62 and goes to the even one, hence 062 below.
        level->Data->totalDrift = 1234;
        level->Data->totalCheckpoints = 7;
        level->Data->countDownTimer = 61.5f;
        hudGo->SetActive(true);
        // 45 frames are 0.9 s, just short of the set-up: the label is still empty and the level
        // does not know this HUD yet.
        Frames(45);
        EXPECT_EQ(Text(&HUDText::bestScore), "");
        EXPECT_NE(level->Huds.get(), hud);
        Frames(10);  // 1 s has passed
        // The set-up also registers the HUD with the level, which is how the level reaches it
        // afterwards.
        EXPECT_EQ(level->Huds.get(), hud);
        EXPECT_EQ(Text(&HUDText::bestScore), c.best);
        EXPECT_EQ(Text(&HUDText::goldCupScore), c.gold);
        EXPECT_EQ(Text(&HUDText::silverCupScore), c.silver);
        EXPECT_EQ(Text(&HUDText::bronzeCupScore), c.bronze);
        EXPECT_EQ(Text(&HUDText::totalDrift), "1,234HIT");
        EXPECT_EQ(Text(&HUDText::checkpoint), "7");
        EXPECT_EQ(Text(&HUDText::countDownTimer), "062");
        EXPECT_EQ(Text(&HUDText::totalRank), std::to_string(level->RacersNum()));
        // Destroyed at once, so that the next row's HUD does not share the level with this one.
        Object::DestroyImmediate(hudGo);
    }
}

TEST_F(HudTest, BestScoreReadsTheTracksRecordAndOtherMissionsLeaveIt) {
    Race(MissionType::Drift);
    TrackStat stat(gm->currentTrack()->sceneName);
    // Both records are stored, so the text shows which of them the mission picks: the drift record
    // for a drift race.
    stat.stats.bestDrift = 4321;
    stat.stats.bestTime = 83.25f;
    // Must come before the HUD is enabled, because the set-up looks up the record by the track's
    // scene name.
    gm->statics.trackStats.push_back(stat);
    hudGo->SetActive(true);
    Frames(55);
    EXPECT_EQ(Text(&HUDText::bestScore), "4,321HIT");
    // Called directly with another mission: the format follows the argument, not the level's
    // mission. 83.25 s is 1 min 23.250 s.
    hud->SetBestScore(MissionType::TimeTrial, 83.25f);
    EXPECT_EQ(Text(&HUDText::bestScore), "01:23.250");
    // A mission that is neither drift nor timed has no best-score format, so the earlier text
    // stays.
    hud->SetBestScore(MissionType::Overtake, 10);
    EXPECT_EQ(Text(&HUDText::bestScore), "01:23.250");
}

TEST_F(HudTest, DriftTotalPopsOnlyWhenItChanges) {
    Race(MissionType::Drift);
    level->levelState = LevelState::Ready;
    // Added to the label's own object before the HUD is enabled, since the set-up looks there for
    // the effect.
    auto* pop = hud->totalDrift->gameObject()->AddComponent<ScaleTweener>();
    pop->manual = true;
    pop->to = {2, 2, 2};
    pop->duration = 0.1f;
    hudGo->SetActive(true);
    Frames(55);  // the set-up found the tweener (the colour one is missing: skipped)
    ASSERT_EQ(hud->totalDriftScaleEffect.get(), pop);
    EXPECT_EQ(hud->totalDriftColorEffect.get(), nullptr);
    Transform* t = hud->totalDrift->transform();
    // The rows build on each other: 250 is new and pops, the same 250 again does not, and 900
    // does.
    for (auto [drift, pops] : {std::pair{250.0f, true}, {250.0f, false}, {900.0f, true}}) {
        // Resetting the scale makes each row independent: a value above 1.5 can then come only
        // from a pop in this row.
        t->setLocalScale({1, 1, 1});
        hud->SetTotalDrift(drift);
        // 0.2 s is twice the tween's duration, so a pop has reached its end scale of 2 by the
        // check.
        Frames(10);
        EXPECT_EQ(t->localScale().x > 1.5f, pops) << drift;
        EXPECT_EQ(hud->totalDrift->text(), Custom::ToHit(drift));
    }
}

TEST_F(HudTest, CupOutsideTheThreeWritesNothing) {
    Race(MissionType::Drift);
    hud->SetCup(CupType::Gold, MissionType::Drift, 12500);
    // The value 5 matches no cup. The gold label must keep its 12,500 and the other two must stay
    // empty.
    hud->SetCup(static_cast<CupType>(5), MissionType::Drift, 99);
    EXPECT_EQ(Text(&HUDText::goldCupScore), "12,500");
    EXPECT_EQ(Text(&HUDText::silverCupScore), "");
    EXPECT_EQ(Text(&HUDText::bronzeCupScore), "");
}

namespace {
/// The drift panel as the scene builds it: a widget on its object, title, two points labels
/// and a background sprite.
class DriftPanelTest : public LevelFixture {
protected:
    DriftPanelUI* panel = nullptr;
    Widget* widget = nullptr;
    void SetUp() override {
        // The base set-up goes first, because the calls below work on the game and level it
        // provides.
        LevelFixture::SetUp();
        TrackRace(ModeClass::Training);
        // TrackRace leaves a training race as a time trial, so the drift mission is set by hand.
        gm->levelValues()->missionType = MissionType::Drift;
        level->PrepareGameData();
        GameObject* go = GameObject::Create("DriftPanel");
        widget = go->AddComponent<Widget>();
        // The panel starts invisible, so the tests can see SetDriftPoint and Show bring it up.
        widget->setAlpha(0);
        panel = go->AddComponent<DriftPanelUI>();
        panel->currentDriftPoints = NewLabel("Points", go);
        panel->currentDriftPoints2 = NewLabel("Points2", go);
        panel->driftTitle = NewLabel("Title", go);
        panel->bg = GameObject::Create("Back", go->transform())->AddComponent<Sprite>();
    }
    /// Frames until `seconds` of game time have passed.
    void Run(float seconds) {
        // Waits by the game clock instead of a frame count. The 1e-4 margin keeps rounding in the
        // summed time from adding a frame: 0.12 s is six frames of 0.02 s.
        const float end = Time::time() + seconds;
        while (Time::time() < end - 1e-4f) Frames(1);
    }
    // Alpha is left out on purpose, so a fade does not disturb the comparison of the colours.
    static void ExpectColor(Color a, Color b) {
        EXPECT_NEAR(a.r, b.r, 0.01f);
        EXPECT_NEAR(a.g, b.g, 0.01f);
        EXPECT_NEAR(a.b, b.b, 0.01f);
    }
};
}  // namespace

TEST_F(DriftPanelTest, ExcellentChainPopsFadesAndAnnouncesThePrize) {
    // One call makes the whole panel ready: both points labels, full alpha, the plain title and
    // its size, and the original background colour.
    panel->SetDriftPoint(1250);
    EXPECT_EQ(panel->currentDriftPoints->text(), "1,250");
    EXPECT_EQ(panel->currentDriftPoints2->text(), "1,250");
    EXPECT_EQ(widget->alpha(), 1);
    EXPECT_EQ(panel->driftTitle->text(), "DRIFT");
    EXPECT_EQ(panel->driftTitle->fontSize(), 50);
    ExpectColor(panel->bg->color(), panel->orgColor);

    // The prize must be in the record before DriftEnded, which reads it to choose the title.
    level->Data->wonDriftPrize = true;
    level->Data->driftPrizeType = DriftPrizeType::Excellent;
    panel->DriftEnded();
    EXPECT_EQ(panel->driftTitle->text(), "EXCELLENT");
    EXPECT_EQ(panel->driftTitle->fontSize(), 45);
    Transform* points = panel->currentDriftPoints->transform();
    Run(0.12f);
    ExpectColor(panel->bg->color(), panel->prizeColor);
    Run(0.1f);  // 0.22 s: popped to 2.2 times, fading
    EXPECT_NEAR(points->localScale().x, 2.2f, 0.01f);
    EXPECT_GT(widget->alpha(), 0.2f);
    EXPECT_LT(widget->alpha(), 0.8f);
    EXPECT_LT(panel->currentDriftPoints->alpha(), 1);
    Run(0.26f);  // 0.48 s: the points and the panel are gone, the prize title still reads
    EXPECT_NEAR(panel->currentDriftPoints->alpha(), 0, 1e-3f);
    EXPECT_NEAR(widget->alpha(), 0, 1e-3f);
    EXPECT_EQ(panel->driftTitle->text(), "EXCELLENT");

    // The next chain starts from the plain panel.
    panel->SetDriftPoint(10);
    // The new chain has to undo everything the prize effect left behind. Without that its points
    // would stay transparent and 2.2 times too large under the old title.
    EXPECT_EQ(panel->driftTitle->text(), "DRIFT");
    EXPECT_EQ(panel->driftTitle->fontSize(), 50);
    EXPECT_EQ(points->localScale().x, 1);
    EXPECT_EQ(panel->currentDriftPoints->alpha(), 1);
    ExpectColor(panel->bg->color(), panel->orgColor);
}

TEST_F(DriftPanelTest, ChainWithoutPrizeKeepsItsTitle) {
    panel->SetDriftPoint(300);
    level->Data->wonDriftPrize = false;
    panel->DriftEnded();
    // In the test above the prize colour is in place after 0.12 s, so an unchanged background at
    // 0.2 s means no prize effect ran.
    Run(0.2f);
    EXPECT_EQ(panel->driftTitle->text(), "DRIFT");
    ExpectColor(panel->bg->color(), panel->orgColor);
}

TEST_F(DriftPanelTest, PrizeTitlesAndSizes) {
    // The longer the title, the smaller its font: 7 letters at 50, 9 at 45, 11 at 40.
    const struct { DriftPrizeType prize; const char* title; int size; } cases[] = {
        {DriftPrizeType::Perfect, "PERFECT", 50},
        {DriftPrizeType::Excellent, "EXCELLENT", 45},
        {DriftPrizeType::Outstanding, "OUTSTANDING", 40},
        {static_cast<DriftPrizeType>(9), "", 33},  // unknown: empty title, size kept
    };
    for (auto c : cases) {
        // 33 is none of the prize sizes, so the last row can tell a size left alone from one that
        // was written.
        panel->driftTitle->setFontSize(33);
        panel->PrizeEffector(c.prize);
        EXPECT_EQ(panel->driftTitle->text(), c.title);
        EXPECT_EQ(panel->driftTitle->fontSize(), c.size) << c.title;
    }
}

TEST_F(DriftPanelTest, FailedChainShowsCrashWhileThePanelFades) {
    panel->SetDriftPoint(640);
    panel->DriftFailed();
    EXPECT_EQ(panel->currentDriftPoints->text(), "CRASH");
    EXPECT_EQ(panel->currentDriftPoints2->text(), "CRASH");
    // Half way through the fade the alpha must lie between the ends; after 0.42 s in all it has
    // reached 0, and the text stays CRASH throughout.
    Run(0.2f);
    EXPECT_GT(widget->alpha(), 0.2f);
    EXPECT_LT(widget->alpha(), 0.8f);
    Run(0.22f);
    EXPECT_NEAR(widget->alpha(), 0, 1e-3f);
    EXPECT_EQ(panel->currentDriftPoints->text(), "CRASH");
}

TEST_F(DriftPanelTest, ShowFadesThePanelIn) {
    panel->Show();
    Run(0.12f);
    EXPECT_NEAR(widget->alpha(), 1, 1e-3f);
}

namespace {
/// A cup object as the race scene makes it: the cup's mesh and a camera below it, one texture widget.
struct CupRig {
    GameObject* go;
    Cup3D* cup;
    Camera* cam;
    TextureImage* view;
    std::shared_ptr<Material> mat;
    // The object is inactive while it is put together, so the cup component is enabled only when a
    // test activates it, with its mesh, camera and texture list ready.
    CupRig() {
        go = GameObject::Create("Cup3D");
        go->SetActive(false);
        GameObject* mesh = GameObject::Create("Trophy", go->transform());
        // The rig keeps the material it hands to the renderer. A test can so see that the cup
        // colours this shared material and not a copy.
        mat = MakeMaterial(Shader::Lit, Color::white(), "Trophy");
        mesh->AddComponent<MeshRenderer>(mat);
        cam = GameObject::Create("CupCamera", go->transform())->AddComponent<Camera>();
        cup = go->AddComponent<Cup3D>();
        // The view is not a child of the cup object, so it does not vanish with it; the cup
        // component has to hide it itself.
        view = GameObject::Create("CupView")->AddComponent<TextureImage>();
        cup->textures.push_back(view);
    }
};
}  // namespace

TEST_F(HudTest, CupColoursItsSharedMaterialAndAnOtherValueHidesIt) {
    CupRig rig;
    rig.go->SetActive(true);
    const struct { CupType cup; Color c; } cases[] = {
        {CupType::Gold, rig.cup->gold}, {CupType::Silver, rig.cup->silver}, {CupType::Bronz, rig.cup->bronz}};
    for (auto c : cases) {
        rig.cup->SetCup(c.cup);
        EXPECT_EQ(rig.mat->color(), c.c);
        EXPECT_TRUE(rig.go->activeSelf());
    }
    // 3 is past the three cups. The object hides and the material returns to white, so the last
    // cup's colour does not stay on the shared material.
    rig.cup->SetCup(static_cast<CupType>(3));
    EXPECT_FALSE(rig.go->activeSelf());
    EXPECT_EQ(rig.mat->color(), Color::white());
    EXPECT_FALSE(rig.view->gameObject()->activeSelf());  // the picture hides with the cup
}

TEST_F(HudTest, CupAndRadarTexturesAreReleasedWithTheirComponents) {
    CupRig rig;
    EXPECT_TRUE(rig.view->gameObject()->activeSelf());  // not hidden before the cup ever showed
    rig.go->SetActive(true);
    Frames(1);
    // This copy of the pointer keeps the texture object alive after the component is gone, so the
    // test can still ask whether it was released.
    std::shared_ptr<RenderTexture> cupTex = rig.cup->texture();
    ASSERT_NE(cupTex, nullptr);
    EXPECT_EQ(cupTex->width(), 384);
    EXPECT_EQ(cupTex->height(), 384);
    EXPECT_EQ(cupTex->depth(), 16);
    EXPECT_EQ(rig.cam->targetTexture(), cupTex);
    EXPECT_EQ(rig.view->mainTexture(), cupTex);

    GameObject* radarGo = GameObject::Create("Radar");
    Camera* radarCam = radarGo->AddComponent<Camera>();
    auto* radar = radarGo->AddComponent<ArenaRadar>();
    radar->texture = GameObject::Create("RadarView")->AddComponent<TextureImage>();
    Frames(1);
    std::shared_ptr<RenderTexture> radarTex = radar->renderTexture();
    ASSERT_NE(radarTex, nullptr);
    EXPECT_EQ(radarTex->width(), 384);
    // The radar's texture has no depth buffer, unlike the cup's, which has 16 bits.
    EXPECT_EQ(radarTex->depth(), 0);
    EXPECT_EQ(radarCam->targetTexture(), radarTex);
    EXPECT_EQ(radar->texture->mainTexture(), radarTex);
    // Created explicitly, so that IsCreated being false below shows a release and not a texture
    // that was not yet created.
    radarTex->Create();

    // Only the components are destroyed. The cameras and the view live on, which lets the test
    // check that none of them still points to a released texture.
    Object::DestroyImmediate(rig.cup);
    Object::DestroyImmediate(radar);
    for (const auto& [tex, cam] : {std::pair{cupTex, rig.cam}, std::pair{radarTex, radarCam}}) {
        EXPECT_FALSE(tex->IsCreated());
        EXPECT_EQ(cam->targetTexture(), nullptr);
    }
    EXPECT_EQ(rig.view->mainTexture(), nullptr);
}

TEST_F(HudTest, RadarMarkersFollowTheCarAndTheCheckpoint) {
    TrackRace(ModeClass::Arena);
    level->Player = std::make_unique<PlayerComponent>();
    GameObject* car = GameObject::Create("Car");
    // A turn of 90 degrees and a height of 2 make sure that rotation and height are copied too,
    // not just the position on the map.
    car->transform()->SetPositionAndRotation({10, 2, -30}, Quaternion::Euler(0, 90, 0));
    level->Player->Self = car->transform();
    GameObject* cp = GameObject::Create("Checkpoint");
    cp->transform()->setPosition({-40, 0, 55});
    GameObject* radarGo = GameObject::Create("Radar");
    radarGo->AddComponent<Camera>();
    auto* radar = radarGo->AddComponent<ArenaRadar>();
    radar->player = GameObject::Create("PlayerMarker")->transform();
    radar->checkpoint = GameObject::Create("CheckpointMarker")->transform();

    level->checkpointObj = nullptr;  // no current checkpoint: the markers stay
    Frames(1);
    // Without a checkpoint even the player's marker stays at the origin, although the car is
    // elsewhere.
    EXPECT_EQ(radar->player->position(), Vector3::zero());
    level->checkpointObj = cp->transform();
    Frames(1);
    EXPECT_EQ(radar->player->position(), car->transform()->position());
    // Compared by angle, because the same rotation may differ slightly in its components after the
    // copy.
    EXPECT_NEAR(Quaternion::Angle(radar->player->rotation(), car->transform()->rotation()), 0, 0.01f);
    EXPECT_EQ(radar->checkpoint->position(), cp->transform()->position());
}

TEST_F(HudTest, SpeedMeterHidesOutsideTheRaceAndStopsWithoutACar) {
    TrackRace(ModeClass::Training);
    level->PrepareGameData();
    GameObject* go = GameObject::Create("SpeedMeter");
    auto* panel = go->AddComponent<Widget>();
    auto* meter = go->AddComponent<SpeedMeterUI>();
    meter->speedLabel = NewLabel("Speed", go);
    // Before the start the meter just hides and shows 0; it stays enabled so that it can appear
    // later.
    level->levelState = LevelState::Ready;
    Frames(2);
    EXPECT_EQ(panel->alpha(), 0);
    EXPECT_EQ(meter->speedLabel->text(), "0");
    EXPECT_TRUE(meter->enabled());
    // Timeout is no longer a waiting state, so the meter now looks for the car. This test gives
    // the level none, and the meter switches itself off.
    level->levelState = LevelState::Timeout;
    Frames(1);
    EXPECT_FALSE(meter->enabled());
}

TEST_F(HudTest, FlipLabelFlipsToItsSecondTextAndSettles) {
    GameObject* go = GameObject::Create("Hint");
    go->SetActive(false);
    auto* flip = go->AddComponent<FlipLabelText>();
    // The label sits on the flipping object itself, so scaling that object folds the text.
    flip->label = go->AddComponent<TextLabel>();
    flip->texts = {"READY", "GO"};
    // An odd starting scale shows that enabling resets it to 1 before the flip begins.
    go->transform()->setLocalScale({3, 3, 3});
    go->SetActive(true);
    EXPECT_EQ(flip->label->text(), "READY");
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));
    Frames(108);  // 2.16 s: nearly folded, still the first text
    EXPECT_EQ(flip->label->text(), "READY");
    EXPECT_LT(go->transform()->localScale().x, 0.6f);
    // The fold narrows the label in x alone; its height stays.
    EXPECT_EQ(go->transform()->localScale().y, 1);
    Frames(7);  // 2.3 s: the second text unfolds
    EXPECT_EQ(flip->label->text(), "GO");
    // 130 frames in all, 2.6 s, by which time the label is unfolded to exactly 1 again.
    Frames(15);
    EXPECT_EQ(go->transform()->localScale(), Vector3(1, 1, 1));

    // An empty first text: the label is left alone.
    go->SetActive(false);
    flip->texts = {"", "GO"};
    // A marker text: it must survive the whole 2.6 s, so an empty first text also keeps the second
    // one from being written.
    flip->label->setText("x");
    go->SetActive(true);
    Frames(130);
    EXPECT_EQ(flip->label->text(), "x");
}

TEST(HudDebug, DebugLabelFormat) {
    // 0.02 s is 20.0 ms, and 1 / 0.02 gives 50 fps. The first pair of sizes goes to the resolution
    // line, the second to the screen line.
    EXPECT_EQ(DebugFPS::Text(0.02f, "HIGH", 1280, 720, 1920, 1080, "OpenGL"),
              "20.0 ms (50 fps\nKALiTE: HIGH\nEKRAN COZUNURLUK: 1280x720\nEKRAN BOYUT: 1920x1080)\nGRAFiK KARTI: OpenGL");
}

TEST_F(HudTest, DebugLabelSmoothsTheFrameTime) {
    auto* fps = GameObject::Create("Fps")->AddComponent<DebugFPS>();
    fps->m_label = fps->gameObject()->AddComponent<TextLabel>();
    Frames(1);
    // The smoothed time starts at 0 and moves a tenth of the way to the real frame time: 0.1 *
    // 0.02 = 0.002.
    EXPECT_NEAR(fps->deltaTime, 0.002f, 1e-5f);
    Frames(200);
    EXPECT_NEAR(fps->deltaTime, 0.02f, 1e-4f);
    // Only the first 15 characters are compared, since the rest depends on the machine's screen
    // and graphics card.
    EXPECT_EQ(fps->m_label->text().substr(0, 15), "20.0 ms (50 fps");
}

TEST_F(HudTest, TestComponentSpeedsByDistance) {
    auto* t = GameObject::Create("T")->AddComponent<test>();
    // The intensity depends on the size of the distance, not its sign. Ahead, the speed is 25 * (1
    // - intensity): 20 gives 0. Behind, it is 25 * intensity: -20 gives 25. At 10 either way both
    // rules meet at 12.5.
    const struct { float distance, intensity, speed; } cases[] = {
        {10, 0.5f, 12.5f}, {-10, 0.5f, 12.5f}, {20, 1, 0}, {-20, 1, 25}, {2, 0, 25}, {-2, 0, 0}};
    for (auto c : cases) {
        t->distance = c.distance;
        Frames(1);
        EXPECT_FLOAT_EQ(t->intensity, c.intensity) << c.distance;
        EXPECT_FLOAT_EQ(t->speed, c.speed) << c.distance;
    }
}

TEST_F(HudTest, StartLightsTurnAllOnAndReset) {
    GameObject* go = GameObject::Create("Counter");
    // The counter stays inactive for the whole test, so nothing but the two calls below switches
    // the lights. activeSelf reads a light's own flag, whatever its parent's state.
    go->SetActive(false);
    auto* counter = go->AddComponent<CounterUI>();
    for (int i = 0; i < 4; ++i) counter->lights.push_back(GameObject::Create("Light", go->transform()));
    counter->TurnLights(true);
    for (auto& l : counter->lights) EXPECT_TRUE(l->activeSelf());
    counter->ResetLights();
    for (auto& l : counter->lights) EXPECT_FALSE(l->activeSelf());
}
