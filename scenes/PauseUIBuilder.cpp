#include "scenes/PauseUIBuilder.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/TextLabel.h"
#include "foundation/PlayUISound.h"
#include "foundation/UserOptions.h"
#include "frontend/OptionsController.h"
#include "race/InGameButton.h"
#include "race/IngameOptionsBackButton.h"
#include "race/LevelManager.h"
#include "race/OnPauseUI.h"
#include "race/OptionsButton.h"
#include "race/OptionsIngame.h"
#include "race/PauseButton.h"
#include "race/TapToPlay.h"
#include "race/UnPauseButton.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/SoundOptionsBuilder.h"
#include "scenes/UIKit.h"
#include "vehicles/controls/SelectCtrlButton.h"

namespace {
using Kit = UIKit;
constexpr int kEdgeX = UIKit::kEdgeX;
constexpr int kTopY = UIKit::kTopY;
constexpr int kPauseSize = 110;
// The pause and options panels darken the race; the tap-to-play panel lets the HUD show through.
const Color kDim{0, 0, 0, 0.6f};
const Color kTapDim{0, 0, 0, 0.3f};

// The click of every button here, through the player's UI-sound option.
PlayUISound* ClickSound(Button* b) {
    auto* s = b->gameObject()->AddComponent<PlayUISound>();
    s->audioClip = CarSoundBuilder::Clip("ui_click");
    return s;
}

// A stable object name for taps and UI dumps, and the click.
Button* Named(Button* b, const char* name) {
    b->gameObject()->setName(name);
    ClickSound(b);
    return b;
}

// A closing button also takes the back key: it then does what its click does, with its sound.
void AnswerBackKey(Button* b, GameObject* closes, GameObject* opens) {
    auto* back = b->gameObject()->AddComponent<InGameButton>();
    back->close = true;
    back->operation = InGameButton::Operation::Options;
    back->self = closes;
    back->panel = opens;
}

// The playing HUD's pause button in the top-right corner: a button face with two bars.
void BuildPauseButton(const Kit& k, GameObject* playing, GameObject* overlay) {
    Sprite* face = k.Image("PauseButton", playing, "button", kEdgeX - 65, kTopY - 65, kPauseSize, kPauseSize,
                           Color::white(), 2);
    for (float x : {-17.0f, 17.0f}) k.Image("Bar", face->gameObject(), "white", x, 0, 18, 56, Kit::kDarkText, 3);
    face->gameObject()->AddComponent<HitBox>();
    face->ResizeCollider();
    Button* b = face->gameObject()->AddComponent<Button>();
    ClickSound(b);
    auto* pause = face->gameObject()->AddComponent<PauseButton>();
    pause->pausePanel = overlay;
    b->onClick.emplace_back(pause, &PauseButton::OnClick);
}

struct PausePanel {
    GameObject* go;
    Button* resume;
    Button* options;
};

// Continue and options switch panels (wired by the caller); restart and exit are the level's.
PausePanel BuildPausePanel(const Kit& k, GameObject* overlay, LevelManager& lm) {
    GameObject* go = Kit::Node("PausePanel", overlay, 0, 0, false);
    k.Image("Dim", go, "white", 0, 0, 4000, 1200, kDim, -1);
    k.Image("Background", go, "panel", 0, 0, 700, 680, Color{1, 1, 1, 0.95f});
    Kit::Label("Title", go, "PAUSED", 0, 250, 640, 80);
    Button* resume = Named(k.Action("CONTINUE", go, "button_green", 0, 120, 460), "PauseContinue");
    Button* options = Named(k.Action("OPTIONS", go, "button", 0, 0, 460), "PauseOptions");
    // Leaving ends the pause first: the clock runs again, so the level's scene change (a delay
    // in scaled seconds) comes, and no freeze still pending from this pause acts.
    Ref<LevelManager> level(&lm);
    const BoundCall endPause([level] {
        if (LevelManager* l = level.get()) ++l->pauseGeneration;
        Time::setTimeScale(1);
    });
    Button* restart = Named(k.Action("RESTART", go, "button", 0, -120, 460), "PauseRestart");
    Button* exit = Named(k.Action("EXIT TO MENU", go, "button_orange", 0, -240, 460), "PauseExit");
    for (Button* b : {restart, exit}) b->onClick.push_back(endPause);
    restart->onClick.emplace_back(&lm, &LevelManager::ReloadButton);
    exit->onClick.emplace_back(&lm, &LevelManager::ExitButton);
    return {go, resume, options};
}

// The control schemes, in the order of Control; the chosen one shows green and takes no clicks.
void BuildControlsTab(const Kit& k, GameObject* tab) {
    Kit::Label("Heading", tab, "CONTROL SCHEME", 0, 70, 900, 44);
    GameObject* group = Kit::Node("Schemes", tab);
    const struct {
        Control control;
        const char* text;
        const char* name;
        float x, y;
    } schemes[] = {
        {Control::Manual, "MANUAL", "Control_Manual", -220, -40},
        {Control::SemiAuto, "SEMI AUTO", "Control_SemiAuto", 220, -40},
        {Control::TiltAuto, "TILT AUTO", "Control_TiltAuto", -220, -160},
        {Control::TiltManual, "TILT MANUAL", "Control_TiltManual", 220, -160},
    };
    for (const auto& s : schemes) {
        Button* b = Named(k.Action(s.text, group, "button", s.x, s.y, 400), s.name);
        b->normalSprite = "button";
        b->disabledSprite = "button_green";
        b->disabledColor = Color::white();
        b->gameObject()->AddComponent<SelectCtrlButton>()->control = s.control;
    }
}

GameObject* BuildOptionsPanel(const Kit& k, GameObject* overlay) {
    GameObject* go = Kit::Node("OptionsPanel", overlay, 0, 0, false);
    // Hooks the sound widgets to the game manager while open; saves the options on closing.
    go->AddComponent<OptionsController>();
    k.Image("Dim", go, "white", 0, 0, 4000, 1200, kDim, -1);
    k.Image("Background", go, "panel", 0, 0, 1000, 720, Color{1, 1, 1, 0.95f});
    Kit::Label("Title", go, "OPTIONS", 0, 290, 900, 72);
    auto* tabs = go->AddComponent<OptionsIngame>();
    for (int i = 0; i < 2; ++i) {
        const bool first = i == 0;
        Button* b = Named(k.Action(first ? "CONTROLS" : "SOUND", go, "button", first ? -220 : 220, 180, 400),
                          first ? "OptionsTabControls" : "OptionsTabSound");
        b->normalSprite = "button";
        b->disabledSprite = "button_green";
        b->disabledColor = Color::white();
        GameObject* content = Kit::Node(first ? "ControlsTab" : "SoundTab", go, 0, 0, false);
        (first ? tabs->button1 : tabs->button2) = b;
        (first ? tabs->panel1 : tabs->panel2) = content;
    }
    BuildControlsTab(k, tabs->panel1.get());
    // The rows sit under the tab buttons, clear of them.
    SoundOptionsBuilder::Build(k, Kit::Node("SoundRows", tabs->panel2.get(), 0, -110));
    return go;
}

// A full-screen tap target above the returning HUD, with its hint.
Button* BuildTapToPlay(const Kit& k, GameObject* overlay) {
    GameObject* go = Kit::Node("TapToPlayPanel", overlay, 0, 0, false);
    Sprite* target = k.Image("TapToPlay", go, "white", 0, 0, 4000, 1200, kTapDim, 1);
    target->gameObject()->AddComponent<HitBox>();
    target->ResizeCollider();
    Button* b = target->gameObject()->AddComponent<Button>();
    ClickSound(b);
    k.Image("HintBack", go, "panel", 0, 0, 620, 130, Color{1, 1, 1, 0.9f}, 2);
    Kit::Label("Hint", go, "TAP TO PLAY", 0, 0, 580, 64, 3);
    return b;
}
}  // namespace

void PauseUIBuilder::Build(const UIKit& k, LevelManager& lm, GameObject* root, GameObject* playing) {
    // Above the HUD and the results, below the fade cover.
    Panel* p = Kit::PanelNode("PauseOverlay", root, 40, false);
    GameObject* overlay = p->gameObject();
    BuildPauseButton(k, playing, overlay);

    const PausePanel pause = BuildPausePanel(k, overlay, lm);
    GameObject* pausePanel = pause.go;
    GameObject* optionsPanel = BuildOptionsPanel(k, overlay);
    Button* tapButton = BuildTapToPlay(k, overlay);
    GameObject* tapPanel = tapButton->transform()->parent()->gameObject();
    auto* onPause = overlay->AddComponent<OnPauseUI>();
    onPause->pausePanel = pausePanel;
    onPause->optionsPanel = optionsPanel;
    onPause->tapToPlayPanel = tapPanel;

    Button* resume = pause.resume;
    auto* unpause = resume->gameObject()->AddComponent<UnPauseButton>();
    unpause->pausePanel = pausePanel;
    unpause->tapToPlayPanel = tapPanel;
    resume->onClick.emplace_back(unpause, &UnPauseButton::OnClick);
    AnswerBackKey(resume, pausePanel, tapPanel);

    Button* options = pause.options;
    auto* opener = options->gameObject()->AddComponent<OptionsButton>();
    opener->pausePanel = pausePanel;
    opener->optionsPanel = optionsPanel;
    options->onClick.emplace_back(opener, &OptionsButton::OnClick);

    Button* back = Named(k.Action("BACK", optionsPanel, "button_orange", 0, -280, 360), "OptionsBack");
    auto* goBack = back->gameObject()->AddComponent<IngameOptionsBackButton>();
    goBack->optionsPanel = optionsPanel;
    goBack->pausePanel = pausePanel;
    back->onClick.emplace_back(goBack, &IngameOptionsBackButton::OnClick);
    AnswerBackKey(back, optionsPanel, pausePanel);

    auto* tap = tapPanel->AddComponent<TapToPlay>();
    tap->tapToPlayPanel = tapPanel;
    tapButton->onClick.emplace_back(tap, &TapToPlay::OnClick);
    tapButton->onClick.emplace_back(onPause, &OnPauseUI::TapToPlayClicked);
}
