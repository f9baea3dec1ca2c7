/*
 * Builds the in-race display under the playing node and hands the widgets that change to the
 * objects that drive them. BuildHud puts HudModeParts and HUDText on one node, then passes them to
 * helpers that create widgets and store references in their fields. LevelManager receives the
 * HUDText, the drift panel and the wrong-way sign. Later, HudModeParts reads the game mode when
 * the node is enabled and switches whole groups on or off. The arena group must be built before
 * the radar, whose view is moved into it.
 */
#include "scenes/HudBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/Shader.h"
#include "engine/render/PrimitiveMesh.h"
#include "engine/ui/AlphaAnimation.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TextureImage.h"
#include "foundation/ColorTweener.h"
#include "foundation/MenuTree.h"
#include "foundation/ScaleTweener.h"
#include "race/ArenaRadar.h"
#include "race/Cup3D.h"
#include "race/DebugFPS.h"
#include "race/DriftPanelUI.h"
#include "race/FlipLabelText.h"
#include "race/GameManager.h"
#include "race/HUDText.h"
#include "race/LevelManager.h"
#include "race/SpeedMeterUI.h"
#include "scenes/UIKit.h"

namespace {
using Kit = UIKit;
constexpr int kEdgeX = UIKit::kEdgeX;
constexpr int kTopY = UIKit::kTopY;
constexpr int kRowY = kTopY - 60;            // the top row's centre line
constexpr int kDriftBoxX = kEdgeX - 290;     // left of the pause button's corner
constexpr int kRankBoxX = -kEdgeX + 130;
constexpr int kDriftPanelY = HudBuilder::kDriftPanelY;
constexpr int kMeterX = HudBuilder::kMeterX, kMeterY = HudBuilder::kMeterY, kMeterSize = HudBuilder::kMeterSize;
const Color kBox{1, 1, 1, 0.8f};
const Color kCaption{0.75f, 0.8f, 0.88f, 1};
constexpr float kHintFadeDelay = 4.6f;       // s: both hint texts have been read

// Shows the parts of the HUD the race's mode uses: the countdown, checkpoints and radar in an
// arena, the cup thresholds in training, the best score outside the arena; sets the start hint.
class HudModeParts : public Behaviour {
public:
    // A reference left unset is skipped by Show. The radar is a scene object outside the HUD's
    // tree; the other three are nodes inside it.
    Ref<GameObject> arena, cups, best, radar;
    Ref<FlipLabelText> hint;

protected:
    // Runs again when the HUD comes back, so parts and hint follow the mode of that moment.
    // Without a LevelManager the mode is None: arena parts and cups are hidden, the best score
    // shows and the hint gets the GET READY pair.
    void OnEnable() override {
        LevelManager* lm = LevelManager::Instance;
        const ModeClass mode = lm ? lm->CurrentGameMode() : ModeClass::None;
        Show(arena, mode == ModeClass::Arena);
        Show(radar, mode == ModeClass::Arena);
        Show(cups, mode == ModeClass::Training);
        Show(best, mode != ModeClass::Arena);
        if (!hint) return;
        const bool drift = lm && lm->Mission() == MissionType::Drift;
        if (mode == ModeClass::Arena) hint->texts = {"REACH THE CHECKPOINTS", "BEAT THE CLOCK"};
        else if (mode == ModeClass::Training) hint->texts = {drift ? "DRIFT FOR POINTS" : "TRAINING", "GO FOR GOLD"};
        else hint->texts = {"GET READY", "FINISH FIRST"};
        // An earlier fade leaves the label at alpha 0, so it is made opaque before the next one
        // begins; otherwise a second showing would stay invisible.
        if (auto* l = hint->gameObject()->GetComponent<TextLabel>()) l->setAlpha(1);
        AlphaAnimation::Begin(hint->gameObject(), 0.5f, 0, kHintFadeDelay);
    }
    // The radar's root has no parent, so hiding the HUD would not stop its camera; it is switched
    // off here.
    void OnDisable() override { Show(radar, false); }
    bool takesStepCallbacks() const override { return false; }

private:
    static void Show(Ref<GameObject>& go, bool on) {
        if (go) go->SetActive(on);
    }
};

TextLabel* Caption(const std::string& name, GameObject* parent, const std::string& text, float x, float y, int w) {
    return Kit::Label(name, parent, text, x, y, w, 24, 5, kCaption);
}

// Rank, time and drift boxes on the top row; best score and countdown under the time.
void TopRow(const Kit& k, HUDText* h, HudModeParts* parts, GameObject* hud) {
    k.Image("RankBack", hud, "panel", kRankBoxX, kRowY, 220, 90, kBox);
    h->rank = Kit::Label("Rank", hud, "1", kRankBoxX - 45, kRowY, 90, 60);
    Kit::Label("RankSlash", hud, "/", kRankBoxX + 5, kRowY - 6, 30, 44, 5, kCaption);
    h->totalRank = Kit::Label("TotalRank", hud, "1", kRankBoxX + 50, kRowY - 6, 70, 44);
    h->prevRank = 1;

    k.Image("TimeBack", hud, "panel", 0, kRowY, 360, 90, kBox);
    h->totalTime = Kit::Label("TotalTime", hud, "-:--.---", 0, kRowY, 330, 56);
    // The time box ends 45 below the row's centre and this strip starts at 72 - 23 = 49. The arena
    // countdown overlaps the strip, which works because HudModeParts hides this node in the arena.
    GameObject* best = Kit::Node("Best", hud, 0, kRowY - 72);
    k.Image("BestBack", best, "panel", 0, 0, 300, 46, Color{1, 1, 1, 0.6f});
    Caption("BestCaption", best, "BEST", -95, 0, 90);
    h->bestScore = Kit::Label("BestScore", best, "", 45, 0, 190, 30);
    parts->best = best;

    GameObject* driftBox = Kit::Node("DriftBox", hud, kDriftBoxX, kRowY);
    k.Image("DriftBack", driftBox, "panel", 0, 0, 260, 90, kBox);
    Caption("DriftCaption", driftBox, "DRIFT", 0, 26, 200);
    h->totalDrift = Kit::Label("TotalDrift", driftBox, "0HIT", 0, -10, 240, 40);
    // The drift total pops and flashes when it grows, then settles back.
    auto* pop = h->totalDrift->gameObject()->AddComponent<ScaleTweener>();
    pop->manual = true;
    pop->to = {1.3f, 1.3f, 1};
    pop->duration = 0.12f;
    // The end of the way out starts the way back, so one play gives a full pop. The captured
    // pointer is the tweener that holds this callback.
    pop->onFinish.emplace_back([pop] { pop->Reverse(0); });
    auto* flash = h->totalDrift->gameObject()->AddComponent<ColorTweener>();
    flash->manual = true;
    flash->from = Kit::kText;
    flash->to = Color::FromBytes(255, 190, 60);
    flash->duration = 0.12f;
    flash->onFinish.emplace_back([flash] { flash->Reverse(0.2f); });
}

// Arena: the countdown under the time, the checkpoints under the drift box.
void ArenaParts(const Kit& k, HUDText* h, HudModeParts* parts, GameObject* hud) {
    GameObject* arena = Kit::Node("ArenaHud", hud, 0, 0, false);
    k.Image("CountDownBack", arena, "button_red", 0, kRowY - 100, 200, 80);
    h->countDownTimer = Kit::Label("CountDownTimer", arena, "000", 0, kRowY - 100, 180, 56);
    k.Image("CheckpointBack", arena, "panel", kDriftBoxX, kRowY - 100, 260, 70, kBox);
    k.Image("CheckpointIcon", arena, "check", kDriftBoxX - 85, kRowY - 100, 46, 46);
    h->checkpoint = Kit::Label("Checkpoint", arena, "0", kDriftBoxX + 25, kRowY - 100, 170, 40);
    parts->arena = arena;
}

// Training: the three cup thresholds under the rank box.
void CupRows(const Kit& k, HUDText* h, HudModeParts* parts, GameObject* hud) {
    GameObject* cups = Kit::Node("CupScores", hud, kRankBoxX, kRowY - 105, false);
    k.Image("CupsBack", cups, "panel", 0, -55, 220, 170, Color{1, 1, 1, 0.6f});
    // Each row names the HUDText field for its label through a pointer to member, so one loop can
    // fill three different fields.
    const struct { const char* name; const char* sprite; Ref<TextLabel> HUDText::*label; } rows[] = {
        {"GoldCupScore", "cup_gold", &HUDText::goldCupScore},
        {"SilverCupScore", "cup_silver", &HUDText::silverCupScore},
        {"BronzeCupScore", "cup_bronze", &HUDText::bronzeCupScore}};
    for (int i = 0; i < 3; ++i) {
        // Rows fall at 0, -52 and -104. With icons 44 high they span 22 to -126, inside the
        // backing's 30 to -140.
        const float y = -i * 52.0f;
        k.Image(std::string(rows[i].name) + "Icon", cups, rows[i].sprite, -75, y, 44, 44);
        h->*rows[i].label = Kit::Label(rows[i].name, cups, "", 25, y, 150, 30);
    }
    parts->cups = cups;
}

// The speedometer above the steering buttons, clear of the car.
void SpeedMeter(const Kit& k, GameObject* hud) {
    GameObject* meter = Kit::Node("SpeedMeter", hud, kMeterX, kMeterY);
    meter->AddComponent<Widget>()->SetDimensions(kMeterSize, kMeterSize);
    auto* ui = meter->AddComponent<SpeedMeterUI>();
    k.Image("Dial", meter, "speedo_bg", 0, 0, kMeterSize, kMeterSize);
    Sprite* fill = k.Image("EngineFill", meter, "speedo_fill", 0, 0, kMeterSize, kMeterSize, Color::white(), 1);
    // A filled sprite shows just the share set by its fill amount, so 0 starts the gauge empty
    // over the full dial.
    fill->setType(SpriteBase::Type::Filled);
    fill->setFillDirection(SpriteBase::FillDirection::Radial360);
    fill->setFillAmount(0);
    ui->filledSprite = fill;
    ui->speedLabel = Kit::Label("Speed", meter, "0", 0, 10, 150, 60, 6);
    Caption("SpeedUnit", meter, "KM/H", 0, -38, 110);
}

// The drift-chain panel under the top row: title, points (twice: a shadow copy pops alone).
void DriftPanel(const Kit& k, LevelManager& lm, GameObject* playing) {
    GameObject* go = Kit::Node("DriftPanel", playing, 0, kDriftPanelY);
    Widget* w = go->AddComponent<Widget>();
    w->SetDimensions(400, 150);
    // Hidden by alpha, not by deactivating the node, so the DriftPanelUI added to it stays
    // enabled.
    w->setAlpha(0);
    auto* drift = go->AddComponent<DriftPanelUI>();
    // The tint comes from the component's own orgColor, so the component has to be added before
    // this image.
    drift->bg = k.Image("Back", go, "panel_light", 0, 0, 400, 150, drift->orgColor);
    drift->driftTitle = Kit::Label("Title", go, "DRIFT", 0, 38, 380, 50, 6);
    // Both point labels share one position and size. This dark one lies a depth step lower, 6
    // against 7, so the bright copy covers it while their sizes match.
    drift->currentDriftPoints2 = Kit::Label("PointsBase", go, "", 0, -25, 380, 64, 6, Color{0.3f, 0.1f, 0, 0.5f});
    drift->currentDriftPoints = Kit::Label("Points", go, "", 0, -25, 380, 64, 7);
    lm.driftUI = drift;
}

// The arena radar: a camera high above the car, turning with it, draws the track and two
// markers (only it sees their layer) into a texture shown under the rank box.
void Radar(const Kit& k, HudModeParts* parts, GameObject* hud) {
    const int uiLayer = LayerMask::NameToLayer("UI") < 0 ? 5 : LayerMask::NameToLayer("UI");
    GameObject* world = GameObject::Create("ArenaRadar");
    // Inactive from the start, so the camera does not draw until HudModeParts shows the radar in
    // the arena.
    world->SetActive(false);
    // Returns an unscaled holder with the visible mark as its child. Keeping the scale on the
    // child avoids stretching other things under the holder, such as the camera below the player
    // marker.
    auto marker = [&](const char* name, MeshPtr mesh, Color c, Vector3 size) {
        GameObject* m = GameObject::Create(name, world->transform());
        GameObject* body = GameObject::Create("Mark", m->transform());
        body->setLayer(uiLayer);
        // Lifts the mark above its holder so that the track surface does not hide it. For the
        // player marker this leaves 80 - 25 = 55 up to the camera.
        body->transform()->setLocalPosition({0, 25, 0});
        body->transform()->setLocalScale(size);
        body->AddComponent<MeshFilter>(mesh);
        body->AddComponent<MeshRenderer>(MakeMaterial(Shader::Unlit, c, name));
        return m;
    };
    GameObject* player = marker("PlayerMarker", PrimitiveMesh::Box({1, 1, 1}), Color::FromBytes(255, 210, 60), {7, 1, 11});
    GameObject* check = marker("CheckpointMarker", PrimitiveMesh::ConeY(0.5f, 1, 16), Color::FromBytes(60, 230, 120), {9, 1, 9});
    GameObject* camGo = GameObject::Create("RadarCamera", player->transform());
    camGo->transform()->setLocalPosition({0, 80, 0});
    // Tips the view from forward to straight down, so the top of the picture is the way the player
    // marker faces.
    camGo->transform()->setLocalRotation(Quaternion::Euler(90, 0, 0));
    Camera* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = 90;
    cam->nearClipPlane = 1;
    // From 80 up, the clip range of 1 to 200 covers heights from 79 above the player marker to 120
    // below it.
    cam->farClipPlane = 200;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color{0.08f, 0.1f, 0.12f, 1};
    cam->depth = -5;
    auto* radar = camGo->AddComponent<ArenaRadar>();
    radar->player = player->transform();
    radar->checkpoint = check->transform();

    // Shares the space under the rank box with the cup rows. They do not collide because
    // HudModeParts shows one in the arena and the other in training.
    GameObject* view = Kit::Node("RadarView", hud, kRankBoxX, kRowY - 245);
    k.Image("RadarFrame", view, "panel", 0, 0, 236, 236, kBox);
    auto* tex = Kit::Node("RadarTexture", view)->AddComponent<TextureImage>();
    tex->SetDimensions(216, 216);
    tex->setDepth(1);
    radar->texture = tex;
    parts->radar = world;
    // Reads parts->arena, so ArenaParts must have run first. Keeping the world position leaves the
    // view where the HUD coordinates placed it.
    view->transform()->SetParent(parts->arena->transform(), true);  // shown with the arena parts
}

// The 3D cup's picture over the results windows (shown and hidden with the cup object).
void CupView(LevelManager& lm, GameObject* uiRoot) {
    Cup3D* cup = lm.Cup();
    // Without a cup in the level, or a root to hang the panel on, no picture is made.
    if (!cup || !uiRoot) return;
    Panel* p = Kit::PanelNode("CupPanel", uiRoot, 45);
    GameObject* go = Kit::Node("CupView", p->gameObject(), 0, kTopY - 145, false);
    auto* tex = go->AddComponent<TextureImage>();
    tex->SetDimensions(250, 250);
    cup->textures.push_back(tex);
}

// The frame-rate label, shown only with the debug setting.
void DebugLabel(GameObject* hud) {
    const GameManager* gm = GameManager::Instance;
    if (!gm || !gm->_debug()) return;
    TextLabel* l = Kit::Label("DebugFPS", hud, "", -kEdgeX + 20, -40, 520, 20, 9);
    l->setPivot(Widget::Pivot::Left);
    l->setAlignment(TextLabel::Alignment::Left);
    l->SetDimensions(520, 140);
    l->gameObject()->AddComponent<DebugFPS>()->m_label = l;
}

void BuildHud(const Kit& k, LevelManager& lm, GameObject* playing) {
    GameObject* hud = Kit::Node("HUD", playing);
    auto* parts = hud->AddComponent<HudModeParts>();
    auto* h = hud->AddComponent<HUDText>();
    TopRow(k, h, parts, hud);
    ArenaParts(k, h, parts, hud);
    CupRows(k, h, parts, hud);
    SpeedMeter(k, hud);
    Radar(k, parts, hud);
    lm.Huds = h;

    TextLabel* hintLabel = Kit::Label("Hint", hud, "", 0, 110, 700, 44, 6);
    auto* hint = hintLabel->gameObject()->AddComponent<FlipLabelText>();
    hint->label = hintLabel;
    parts->hint = hint;

    // The drift panel and the wrong-way sign hang beside the HUD node, not in it, so HudModeParts
    // does not switch them.
    DriftPanel(k, lm, playing);

    GameObject* wrong = Kit::Node("WrongWay", playing, 0, 30, false);
    k.Image("Back", wrong, "button_red", 0, 0, 520, 120);
    Kit::Label("Text", wrong, "WRONG WAY", 0, 0, 480, 64);
    lm.wrongWay = wrong;

    // Climbs past the in-game panel to the UI root, so hiding that panel does not hide the cup's
    // picture. A missing parent gives null, which CupView accepts.
    Transform* panel = playing->transform()->parent();
    CupView(lm, panel && panel->parent() ? panel->parent()->gameObject() : nullptr);
    DebugLabel(hud);
}
}  // namespace

// Attach playing to its panel, and the panel to the UI root, before calling this; otherwise the
// cup's picture is left out.
void HudBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* playing) { BuildHud(k, lm, playing); }
