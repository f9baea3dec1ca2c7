/*
 * Builds the whole UI tree of a level and stores its parts in LevelManager, which is how they are
 * reached afterwards. Build creates the root and an in-game panel holding two groups, one for
 * racing and one for the replay. The helpers and the other builders then fill these groups or add
 * panels of their own to the root, with larger depths lying on top. Click sounds come last,
 * because that step reads window references from LevelManager after the builders have run.
 */
#include "scenes/LevelUIBuilder.h"

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/SpriteAtlas.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/TouchRouter.h"
#include "foundation/ButtonSound.h"
#include "foundation/MenuTree.h"
#include "foundation/ScaleTweener.h"
#include "race/CheckpointMarker.h"
#include "race/CounterUI.h"
#include "race/DriftPanelUI.h"
#include "race/FrenVurgula.h"
#include "race/GameManager.h"
#include "race/HUDText.h"
#include "race/Intro.h"
#include "race/LevelManager.h"
#include "race/LicenseUIManager.h"
#include "race/TimeUpWindowUI.h"
#include "race/TryAgainCancelButton.h"
#include "race/TryAgainCounter.h"
#include "race/UIFollowTarget.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/HudBuilder.h"
#include "scenes/LicenseUIBuilder.h"
#include "scenes/PauseUIBuilder.h"
#include "scenes/ResultsUIBuilder.h"
#include "scenes/UIKit.h"
#include "vehicles/car/CarParts.h"
#include "vehicles/controls/ControlButton.h"
#include "vehicles/replay/ReplayStateUI.h"

namespace {
using Kit = UIKit;
constexpr int kEdgeX = UIKit::kEdgeX;
constexpr int kTopY = UIKit::kTopY;

const Color kLampOff{0.22f, 0.05f, 0.05f, 1.0f};
const Color kLampRed{1.0f, 0.12f, 0.08f, 1.0f};
const Color kLampGreen{0.2f, 1.0f, 0.3f, 1.0f};

// All eight signs sit at the same point and start hidden, so two switched on together would cover
// each other. Each is stored in the LevelManager field that its row names through a pointer to
// member.
void BuildSigns(const Kit& k, LevelManager& lm, GameObject* playing) {
    GameObject* signs = Kit::Node("Signs", playing, 0, 250);
    struct Sign {
        const char* name;
        const char* arrow;
        const char* grade;
        Ref<GameObject> LevelUIs::*field;
    };
    const Sign table[] = {
        {"EasyLeft", "arrow_left", "EASY", &LevelUIs::easyLeft},       {"MediumLeft", "arrow_left", "MEDIUM", &LevelUIs::mediumLeft},
        {"HardLeft", "arrow_left", "HARD", &LevelUIs::hardLeft},       {"EasyRight", "arrow_right", "EASY", &LevelUIs::easyRight},
        {"MediumRight", "arrow_right", "MEDIUM", &LevelUIs::mediumRight}, {"HardRight", "arrow_right", "HARD", &LevelUIs::hardRight},
        {"Jump", "arrow_up", "JUMP", &LevelUIs::jump},                 {"Caution", "white", "!", &LevelUIs::caution},
    };
    for (const Sign& s : table) {
        GameObject* go = Kit::Node(s.name, signs, 0, 0, false);
        k.Image("Board", go, "panel_light", 0, 0, 240, 200);
        // The sprite name white marks a sign without an arrow. The std::string is needed because
        // comparing two char pointers would compare addresses, not text.
        if (std::string(s.arrow) != "white") k.Image("Arrow", go, s.arrow, 0, 25, 110, 110, Color{0.1f, 0.1f, 0.12f, 1}, 1);
        // An exclamation mark gets size 110 at height 10 and fills the board. A word such as JUMP
        // gets size 40 at -60, below the arrow.
        Kit::Label("Grade", go, s.grade, 0, s.grade[0] == '!' ? 10 : -60, 220, s.grade[0] == '!' ? 110 : 40, 2,
                   Color{0.1f, 0.1f, 0.12f, 1});
        lm.*(s.field) = go;
    }
}

// The brake button pulses while the car is in a braking course's brake zone.
void AddBrakeHint(GameObject* layout) {
    // Finds the button by name among the layout's children, so this must run after the brake is
    // added. A layout without one gets no hint.
    Transform* brake = layout->transform()->Find("btn_brake");
    if (!brake) return;
    auto* pulse = brake->gameObject()->AddComponent<ScaleTweener>();
    pulse->manual = true;  // only the hint plays it
    pulse->from = Vector3::one();
    pulse->to = Vector3{1.22f, 1.22f, 1};
    pulse->duration = 0.35f;
    pulse->style = KelTweener::Style::PingPong;
    pulse->method = KelTweener::Method::EaseInOut;
    brake->gameObject()->AddComponent<FrenVurgula>();
}

// One layout per control scheme, in the order of Control: Manual, SemiAuto, TiltAuto, TiltManual.
void BuildControls(const Kit& k, LevelManager& lm, GameObject* playing) {
    GameObject* parent = Kit::Node("Controls", playing);
    const float lowY = -kTopY + 130;
    for (const char* name : {"Manual", "SemiAuto", "TiltAuto", "TiltManual"}) {
        GameObject* layout = Kit::Node(name, parent);
        // Names starting with T are the tilt schemes, which have no left and right buttons;
        // TiltAuto also drops the gas. Manual and SemiAuto thus get five buttons, TiltManual three
        // and TiltAuto two.
        const bool tilt = name[0] == 'T';
        const bool autoGas = std::string(name) == "TiltAuto";
        if (!tilt) {
            k.Control(layout, "btn_left", ControlButtonType::Left, -kEdgeX + 120, lowY);
            k.Control(layout, "btn_right", ControlButtonType::Right, -kEdgeX + 330, lowY);
        }
        if (!autoGas) k.Control(layout, "btn_gas", ControlButtonType::Forward, kEdgeX - 120, lowY + 30, 210);
        k.Control(layout, "btn_brake", ControlButtonType::Backward, kEdgeX - 330, lowY);
        AddBrakeHint(layout);
        k.Control(layout, "btn_handbrake", ControlButtonType::Handbrake, kEdgeX - 200, lowY + 220, 150);
        // A layout's index here is its place in the name list, so reordering the names would pair
        // layouts with the wrong schemes.
        lm.controls.emplace_back(layout);
    }
}

// A small marker over the player's car with the chase camera. The cockpit and look-back views
// show no car to mark: there the marker waits above the top edge of the screen.
void BuildPlayerLabel(const Kit& k, GameObject* playing) {
    // A sibling of the label, not a child: a child would move with the label and could not mark a
    // fixed place.
    GameObject* parked = Kit::Node("PlayerLabelParking", playing, 0, kTopY + 300);
    GameObject* label = Kit::Node("PlayerLabel", playing, 0, kTopY + 300);
    // The follower moves the label, so the badge keeps its offset as a child. The pointer's centre
    // ends up 45 - 42 = 3 above the followed point.
    GameObject* badge = Kit::Node("Badge", label, 0, 45);  // its pointer just above the roof
    k.Image("YouBadge", badge, "panel_light", 0, 0, 120, 52, Color{1, 1, 1, 0.8f});
    Kit::Label("YouText", badge, "YOU", 0, 0, 110, 34, 6, UIKit::kDarkText);
    k.Image("YouPointer", badge, "arrow_down", 0, -42, 34, 26, Color{1, 0.85f, 0.2f, 0.9f}, 6);
    auto* follow = label->AddComponent<UIFollowTarget>();
    follow->targetName = CarParts::FrontViewPos;  // the top of the windscreen
    follow->fixedPos = parked->transform();
}

// In the arena an arrow hangs over the checkpoint to reach, wherever it is on the screen.
void BuildCheckpointMarker(const Kit& k, LevelManager& lm, GameObject* playing) {
    // The checkpoint object has to be in lm before the UI is built; without it there is no marker.
    if (!lm.checkpointObj) return;
    GameObject* marker = Kit::Node("CheckpointMarker", playing);
    // Just the arrow starts hidden. CheckpointMarker goes on the active parent, so it is not
    // disabled along with the arrow.
    GameObject* arrow = Kit::Node("Arrow", marker, 0, 40, false);
    k.Image("CheckpointArrowShadow", arrow, "arrow_down", 3, -3, 60, 46, Color{0, 0, 0, 0.35f}, 0);
    k.Image("CheckpointArrow", arrow, "arrow_down", 0, 0, 60, 46, Color{1, 0.85f, 0.2f, 0.95f}, 1);
    // The point it hangs from: just over the checkpoint's arch.
    GameObject* top = GameObject::Create("MarkerPoint", lm.checkpointObj.get());
    // As a child of the checkpoint, the point moves with it; the height of 6.8 is in the
    // checkpoint's local space.
    top->transform()->setLocalPosition({0, 6.8f, 0});
    marker->AddComponent<CheckpointMarker>()->target = top->transform();
}

void BuildReplayGroup(const Kit& k, LevelManager& lm, GameObject* replay) {
    k.Image("Badge", replay, "button_red", 0, kTopY - 60, 300, 80);
    TextLabel* title = Kit::Label("Title", replay, "REPLAY", 0, kTopY - 60, 280, 52);
    const float y = -kTopY + 90;
    Button* pause = k.Action("PAUSE", replay, "button", -330, y, lm, &LevelManager::PauseReplayButton);
    Button* play = k.Action("PLAY", replay, "button", 0, y, lm, &LevelManager::UnpauseReplayButton);
    k.Action("EXIT", replay, "button_orange", 330, y, lm, &LevelManager::ExitReplayButton);
    // The title and the pause and play buttons follow the replay's state.
    auto* state = replay->AddComponent<ReplayStateUI>();
    state->label = title;
    state->pauseReplayButton = pause->gameObject();
    state->playReplayButton = play->gameObject();
}

// Builds a centred row of lamps, each a dark face with a hidden lit face on top. With 4 lamps the
// housing is 150 * 4 + 50 = 650 wide. CounterUI's lights run from left to right; a count of 0
// leaves them empty.
void BuildLights(const Kit& k, LevelManager& lm, GameObject* root, int count) {
    Panel* p = Kit::PanelNode("CounterWindow", root, 10, false);
    auto* counter = p->gameObject()->AddComponent<CounterUI>();
    const float spacing = 150, y = 250;
    k.Image("Housing", p->gameObject(), "panel", 0, y, static_cast<int>(spacing * count + 50), 190, Color{1, 1, 1, 0.92f});
    for (int i = 0; i < count; ++i) {
        // With 4 lamps x is -225, -75, 75 and 225; with 3 it is -150, 0 and 150.
        const float x = (i - (count - 1) * 0.5f) * spacing;
        k.Image("Lamp_" + std::to_string(i), p->gameObject(), "lamp", x, y, 130, 130, kLampOff, 1);
        // The lit face over the dark lamp: the object the count switches on and off.
        Sprite* lit = k.Image("Light_" + std::to_string(i), p->gameObject(), "lamp", x, y, 130, 130,
                              i < 3 ? kLampRed : kLampGreen, 2);
        // Starts unlit. The first three lit faces are red and later ones green, so a green light
        // needs a count of at least 4.
        lit->gameObject()->SetActive(false);
        counter->lights.emplace_back(lit->gameObject());
    }
    lm.counterWindow = p->gameObject();
}

void BuildCover(const Kit& k, LevelManager& lm, GameObject* root) {
    // Depth 100 lies above the in-game panel at 1, the lights at 10 and the cup's picture at 45,
    // so the cover hides them when shown.
    Panel* p = Kit::PanelNode("Cover", root, 100, false);
    // Wider than any screen shape, so no edge of the scene shows through.
    k.Image("Black", p->gameObject(), "white", 0, 0, 4000, 1200, Color::black());
    lm.intro = p->gameObject()->AddComponent<Intro>();
}
}  // namespace

// Returns the root of the new tree. The cup and checkpoint object, where the level has them, must
// already be set in lm, since the builders look them up as they run.
GameObject* LevelUIBuilder::Build(LevelManager& lm, int startLights) {
    Kit k;
    GameObject* root = GameObject::Create("UI Root");
    root->AddComponent<ScreenRoot>();
    root->AddComponent<TouchRouter>();

    // Starts hidden, so components below it are not enabled until the panel is shown, when their
    // fields have been filled.
    Panel* ingame = Kit::PanelNode("IngamePanel", root, 1, false);
    GameObject* playing = Kit::Node("PlayingState", ingame->gameObject());
    GameObject* replay = Kit::Node("ReplayState", ingame->gameObject(), 0, 0, false);
    lm.ingamePanel = ingame->gameObject();
    lm.playingStateUIs = playing;
    lm.replayStateUIs = replay;
    HudBuilder::Build(k, lm, playing);
    BuildSigns(k, lm, playing);
    BuildControls(k, lm, playing);
    BuildPlayerLabel(k, playing);
    BuildCheckpointMarker(k, lm, playing);
    BuildReplayGroup(k, lm, replay);
    BuildLights(k, lm, root, startLights);
    ResultsUIBuilder::Build(k, lm, root);
    PauseUIBuilder::Build(k, lm, root, playing);
    LicenseUIBuilder::Build(k, lm, root);
    BuildCover(k, lm, root);
    // The windows' buttons click; the driving controls stay silent.
    for (GameObject* windows : {replay, lm.timeUpPanel ? lm.timeUpPanel->gameObject() : nullptr,
                                lm.gameOverPanel ? lm.gameOverPanel->gameObject() : nullptr,
                                lm.licenseUIManager ? lm.licenseUIManager->gameObject() : nullptr}) {
        // A window that lm does not hold is skipped.
        if (!windows) continue;
        auto* clicks = windows->AddComponent<ButtonSound>();
        clicks->clip = CarSoundBuilder::Clip("ui_click");
        // Called by hand once the clip is set, so that OnValidate runs with the clip in place.
        clicks->OnValidate();
    }
    return root;
}
