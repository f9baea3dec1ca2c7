// The race's pause components on real scene objects and a real level manager: refusing a pause,
// the options' short run before the clock freezes again, the tabs and the back key.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/BackKey.h"
#include "foundation/Delegates.h"
#include "foundation/PlayUISound.h"
#include "race/GameManager.h"
#include "race/InGameButton.h"
#include "race/IngameOptionsBackButton.h"
#include "race/LevelManager.h"
#include "race/OptionsButton.h"
#include "race/OptionsIngame.h"
#include "race/PauseButton.h"
#include "race/TapToPlay.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
// Counts the announcements of pause and resume.
class PauseListener : public Behaviour {
public:
    std::vector<bool> raised;
    void OnPaused(bool p) { raised.push_back(p); }

protected:
    void OnEnable() override { Delegates::OnGamePaused.Subscribe(this, &PauseListener::OnPaused); }
    void OnDisable() override { Delegates::OnGamePaused.Unsubscribe(this, &PauseListener::OnPaused); }
};

class PauseFlowTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        gm->setEnabled(false);
        GameManager::Instance = gm;
        // The level manager's object never wakes (that would prepare a race); it takes the pause
        // announcements as its own subscription would.
        GameObject* go = GameObject::Create("LevelManager");
        go->SetActive(false);
        lm = go->AddComponent<LevelManager>();
        LevelManager::Instance = lm;
        Delegates::OnGamePaused.Subscribe(lm, &LevelManager::OnPaused);
        listener = GameObject::Create("Listener")->AddComponent<PauseListener>();
    }
    void TearDown() override {
        WidgetTools::SetSoundPlayer({});
        Input::Reset();
        LevelManager::Instance = nullptr;
        GameManager::Instance = nullptr;
        Delegates::ClearAll();
        Time::setTimeScale(1);
        EngineFixture::TearDown();
    }
    static GameObject* Make(const std::string& name, bool active = false) {
        GameObject* go = GameObject::Create(name);
        go->SetActive(active);
        return go;
    }
    // Pauses as the HUD button does and lets the level manager freeze the clock.
    void PauseAndFreeze() {
        Delegates::OnGamePaused.Raise(true);
        Frames(5);
        ASSERT_EQ(Time::timeScale(), 0.0f);
    }
    GameManager* gm = nullptr;
    LevelManager* lm = nullptr;
    PauseListener* listener = nullptr;
};
}  // namespace

TEST_F(PauseFlowTest, PauseButtonIsRefusedWhileTheCarIsPutBackOnTheRoad) {
    for (bool refreshing : {true, false}) {
        listener->raised.clear();
        lm->Player = std::make_unique<PlayerComponent>();
        lm->Player->isRefreshing = refreshing;
        GameObject* overlay = Make("PauseOverlay");
        auto* button = Make("PauseButton", true)->AddComponent<PauseButton>();
        button->pausePanel = overlay;
        button->OnClick();
        EXPECT_EQ(overlay->activeSelf(), !refreshing) << refreshing;
        EXPECT_EQ(listener->raised, refreshing ? std::vector<bool>{} : std::vector<bool>{true});
        Delegates::OnGamePaused.Raise(false);
    }
}

TEST_F(PauseFlowTest, InGamePauseButtonActsOnlyInStartedOrReady) {
    const struct {
        LevelState state;
        bool pauses;
    } cases[] = {{LevelState::Started, true},    {LevelState::Ready, true},     {LevelState::GameOver, false},
                 {LevelState::Initialize, false}, {LevelState::Timeout, false}};
    for (const auto& c : cases) {
        listener->raised.clear();
        lm->levelState = c.state;
        GameObject* panel = Make("PausePanel");
        auto* button = Make("InGamePause", true)->AddComponent<InGameButton>();
        button->operation = InGameButton::Operation::Pause;
        button->panel = panel;
        button->OnClick();
        EXPECT_EQ(panel->activeSelf(), c.pauses) << static_cast<int>(c.state);
        EXPECT_EQ(listener->raised.size(), c.pauses ? 1u : 0u) << static_cast<int>(c.state);
        if (c.pauses) Delegates::OnGamePaused.Raise(false);
    }
}

// The options let four frames run at time scale 1, then freeze again; back keeps it frozen.
TEST_F(PauseFlowTest, OptionsRunFourFramesThenFreezeAndBackKeepsItFrozen) {
    PauseAndFreeze();
    GameObject* pausePanel = Make("PausePanel", true);
    GameObject* optionsPanel = Make("OptionsPanel");
    auto* options = Make("Options", true)->AddComponent<OptionsButton>();
    options->pausePanel = pausePanel;
    options->optionsPanel = optionsPanel;
    options->OnClick();
    EXPECT_FALSE(pausePanel->activeSelf());
    EXPECT_TRUE(optionsPanel->activeSelf());
    std::vector<float> scales;
    for (int i = 0; i < 6; ++i) {
        scales.push_back(Time::timeScale());
        Frames(1);
    }
    EXPECT_EQ(scales, (std::vector<float>{1, 1, 1, 1, 0, 0}));
    auto* back = Make("Back", true)->AddComponent<IngameOptionsBackButton>();
    back->optionsPanel = optionsPanel;
    back->pausePanel = pausePanel;
    back->OnClick();
    Frames(5);
    EXPECT_TRUE(pausePanel->activeSelf());
    EXPECT_FALSE(optionsPanel->activeSelf());
    EXPECT_EQ(Time::timeScale(), 0.0f);
}

// A race resumed before the options' four frames passed is not frozen by them afterwards,
// whether or not it is paused again within them (then only the new pause's own freeze acts).
TEST_F(PauseFlowTest, ResumeBeforeTheOptionsFreezeKeepsTheRaceRunning) {
    for (int framesBeforeResume : {0, 1, 3}) {
        PauseAndFreeze();
        auto* options = Make("Options", true)->AddComponent<OptionsButton>();
        options->OnClick();
        Frames(framesBeforeResume);
        GameObject* tapPanel = Make("TapToPlayPanel", true);
        auto* tap = tapPanel->AddComponent<TapToPlay>();
        tap->tapToPlayPanel = tapPanel;
        tap->OnClick();
        EXPECT_FALSE(tapPanel->activeSelf());
        for (int i = 0; i < 8; ++i) {
            Frames(1);
            ASSERT_EQ(Time::timeScale(), 1.0f) << framesBeforeResume << " frame " << i;
        }
    }
}

// The tab buttons wake with the panel, after it: each takes its state all the same.
TEST_F(PauseFlowTest, OptionsAlwaysOpenOnTheFirstTab) {
    GameObject* panel = Make("OptionsPanel");
    auto* tabs = panel->AddComponent<OptionsIngame>();
    auto tab = [&](const char* name) {
        GameObject* go = GameObject::Create(name, panel->transform());
        go->AddComponent<HitBox>();
        return go->AddComponent<Button>();
    };
    Button* b1 = tab("Tab1");
    Button* b2 = tab("Tab2");
    tabs->button1 = b1;
    tabs->button2 = b2;
    tabs->panel1 = Make("Panel1");
    tabs->panel2 = Make("Panel2");
    auto shown = [&] {
        return std::vector<bool>{!b1->isEnabled(), !b2->isEnabled(), tabs->panel1->activeSelf(),
                                 tabs->panel2->activeSelf()};
    };
    for (int open = 0; open < 3; ++open) {
        panel->SetActive(true);
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false})) << "opening " << open;
        b2->OnClick();
        EXPECT_EQ(shown(), (std::vector<bool>{false, true, false, true})) << "second tab " << open;
        b1->OnClick();
        EXPECT_EQ(shown(), (std::vector<bool>{true, false, true, false})) << "first tab " << open;
        b2->OnClick();
        panel->SetActive(false);
        EXPECT_TRUE(b1->onClick.empty()) << "callbacks removed on closing";
        EXPECT_TRUE(b2->onClick.empty());
    }
}

// The back key acts on a closing button like a click, with its sound; other buttons ignore it,
// and one press reaches one closing button.
TEST_F(PauseFlowTest, BackKeyOnAClosingButtonIsAClickWithItsSound) {
    int sounds = 0;
    WidgetTools::SetSoundPlayer([&](const std::shared_ptr<AudioClip>&, float, float) { ++sounds; });
    auto clip = std::shared_ptr<AudioClip>(reinterpret_cast<AudioClip*>(new char[1]),
                                           [](AudioClip* p) { delete[] reinterpret_cast<char*>(p); });
    struct Row {
        GameObject* self;
        GameObject* panel;
        InGameButton* button;
    };
    std::vector<Row> rows;
    for (bool close : {false, true, true}) {
        GameObject* self = Make("Self", true);
        GameObject* go = GameObject::Create("Button", self->transform());
        auto* sound = go->AddComponent<PlayUISound>();
        sound->audioClip = clip;
        auto* b = go->AddComponent<InGameButton>();
        b->close = close;
        b->operation = InGameButton::Operation::Options;
        b->self = self;
        b->panel = Make("Panel");
        rows.push_back({self, b->panel.get(), b});
    }
    Input::Install();
    Frames(1);
    // Down after the input poll, as a device would; one frame long.
    const int hook = Engine::Get().AddHook(EnginePhase::PollInput, [] { Input::SetKey(BackKey::kName, true); }, -10);
    Frames(1);
    Engine::Get().RemoveHook(hook);
    Input::SetKey(BackKey::kName, false);
    Frames(40);  // past the key's rest: a latched press would be taken again
    EXPECT_TRUE(rows[0].self->activeSelf()) << "not a closing button";
    EXPECT_FALSE(rows[0].panel->activeSelf());
    const int closed = !rows[1].self->activeSelf() + !rows[2].self->activeSelf();
    EXPECT_EQ(closed, 1) << "one press, one consumer";
    for (size_t i = 1; i < rows.size(); ++i) EXPECT_NE(rows[i].self->activeSelf(), rows[i].panel->activeSelf());
    EXPECT_EQ(sounds, 1);
    gm->options.uiSound = false;
    rows[0].button->OnClick();
    EXPECT_TRUE(rows[0].panel->activeSelf()) << "a click acts with UI sounds off";
    EXPECT_EQ(sounds, 1);
}
