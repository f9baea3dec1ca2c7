// The race's pause overlay drawn offscreen over a real track at 16:9 and 4:3, driven by taps
// through the touch router and the back key: the pause panel, the options panel on its first
// tab, a control scheme chosen, back, continue and the tap to play. Written to pause_ui_*.png in the build
// directory for a person to judge.
#include <gtest/gtest.h>

#include <string>

#include "ShotHelpers.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/HitBox.h"
#include "engine/ui/ScreenRoot.h"
#include "engine/ui/TouchInputBridge.h"
#include "engine/ui/TouchRouter.h"
#include "engine/ui/Widget.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/BackKey.h"
#include "race/GameManager.h"
#include "race/LevelManager.h"
#include "tests/scenes/RaceShotFixture.h"

namespace {
class PauseUIShotTest : public RaceShotFixture {
protected:
    PauseUIShotTest() : RaceShotFixture("pause_ui_") {}
    void SetUp() override {
        RaceShotFixture::SetUp();
        StandInManager();
    }
    static GameObject* Active(const std::string& name) {
        for (Widget* w : GameObject::FindObjectsOfType<Widget>())
            if (w->gameObject()->name() == name && w->isActiveAndEnabled()) return w->gameObject();
        return nullptr;
    }
    // The widget's centre is on screen and nothing covers it.
    void ExpectReachable(const std::string& name) {
        GameObject* go = Active(name);
        ASSERT_NE(go, nullptr) << name << " is not showing";
        HitBox* box = go->GetComponent<HitBox>();
        ASSERT_NE(box, nullptr) << name;
        const Vector2 pos = ScreenRoot::WorldToScreen(go->transform()->TransformPoint(box->center));
        const auto [w, h] = GetParam();
        EXPECT_TRUE(pos.x > 0 && pos.x < w && pos.y > 0 && pos.y < h) << name << " is off screen";
        EXPECT_EQ(TouchRouter::Raycast(pos), go) << name << " is covered";
    }
    // Taps the widget as a player would, once it is reachable.
    void Tap(const std::string& name) {
        ExpectReachable(name);
        ASSERT_TRUE(TouchInputBridge::Tap(name));
        Frames(10);
    }
    /// One frame in which the back key goes down (after the input poll, as a device would).
    void PressEscape() {
        Input::Install();
        const int hook = Engine::Get().AddHook(EnginePhase::PollInput, [] { Input::SetKey(BackKey::kName, true); }, -10);
        Frames(1);
        Engine::Get().RemoveHook(hook);
        Input::SetKey(BackKey::kName, false);
    }
    void Shot(const std::string& what) const {
        const auto [w, h] = GetParam();
        ASSERT_TRUE(RenderSystem::WriteScreenshot(ShotPath("pause_ui_", what, w, h)));
    }
    static bool Green(const uint8_t* px) { return px[1] > 150 && px[0] < 150; }
};
}  // namespace

TEST_P(PauseUIShotTest, PauseOptionsAndTapToPlayThroughTheirButtons) {
    lm->InitUI();
    const double start = Time::time();
    while (Time::time() - start < 4.5) Frames(1);  // the cover is gone, the lights are done

    Tap("PauseButton");
    EXPECT_EQ(Time::timeScale(), 0.0f);
    EXPECT_FALSE(lm->ingamePanel->activeSelf());
    Shot("pause");
    Image img = RenderSystem::ReadPixels();
    EXPECT_TRUE(Green(UiPixel(img, -190, 120))) << "the continue button (beside its text)";
    for (const char* name : {"PauseContinue", "PauseOptions", "PauseRestart", "PauseExit"})
        EXPECT_NE(Active(name), nullptr) << name;

    Tap("PauseOptions");
    EXPECT_EQ(Time::timeScale(), 0.0f) << "frozen again after the options' few frames";
    EXPECT_EQ(Active("PauseContinue"), nullptr);
    Shot("options");
    img = RenderSystem::ReadPixels();
    // Beside the buttons' texts: the first tab in use and the current scheme show green.
    EXPECT_TRUE(Green(UiPixel(img, -390, 180))) << "the first tab";
    EXPECT_FALSE(Green(UiPixel(img, 50, 180))) << "the second tab";
    EXPECT_TRUE(Green(UiPixel(img, 50, -40))) << "the current scheme";
    EXPECT_FALSE(Green(UiPixel(img, -390, -40))) << "another scheme";

    Tap("OptionsTabSound");
    EXPECT_EQ(Active("Control_Manual"), nullptr) << "the controls tab hides";
    Shot("options_sound");
    // The sound rows sit clear of the other tab and of the back button (the tab in use takes no
    // touch), and wholly between the tabs and the back button.
    for (const char* name : {"OptionsTabControls", "OptionsBack", "VolumeSlider", "SoundFxSwitch",
                             "MusicSwitch", "UISoundSwitch"})
        ExpectReachable(name);
    const float tabsBottom = Active("OptionsTabSound")->GetComponent<Widget>()->worldCorners()[0].y;
    const float backTop = Active("OptionsBack")->GetComponent<Widget>()->worldCorners()[1].y;
    GameObject* rows = Active("MusicSwitch")->transform()->parent()->gameObject();
    for (Widget* w : rows->GetComponentsInChildren<Widget>()) {
        const auto c = w->worldCorners();
        EXPECT_LT(c[1].y, tabsBottom) << w->gameObject()->name() << " reaches into the tabs";
        EXPECT_GT(c[0].y, backTop) << w->gameObject()->name() << " reaches into the back button";
    }
    // The back key closes the options like their back button, with its click.
    int clicks = 0;
    WidgetTools::SetSoundPlayer([&](const std::shared_ptr<AudioClip>&, float, float) { ++clicks; });
    PressEscape();
    Frames(2);
    WidgetTools::SetSoundPlayer({});
    EXPECT_EQ(clicks, 1);
    EXPECT_NE(Active("PauseContinue"), nullptr) << "back on the pause panel";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Tap("PauseOptions");
    EXPECT_NE(Active("Control_Manual"), nullptr) << "the options open on their first tab again";
    Tap("Control_Manual");
    EXPECT_EQ(gm->options.ctrl, Control::Manual);
    Tap("OptionsBack");
    EXPECT_NE(Active("PauseContinue"), nullptr);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    Tap("PauseContinue");
    EXPECT_TRUE(lm->ingamePanel->activeSelf()) << "the HUD is back under the tap target";
    EXPECT_TRUE(lm->controls[static_cast<int>(Control::Manual)]->activeSelf()) << "the new scheme's layout";
    EXPECT_EQ(Time::timeScale(), 0.0f);
    Shot("taptoplay");
    Tap("TapToPlay");
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Active("TapToPlay"), nullptr);
    EXPECT_NE(Active("PauseButton"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Screens, PauseUIShotTest, ::testing::Values(std::pair{1280, 720}, std::pair{960, 720}),
                         [](const auto& info) { return std::to_string(info.param.first) + "x" + std::to_string(info.param.second); });
