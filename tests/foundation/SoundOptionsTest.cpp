// The sound options panel as the options windows build it, touched like a player does, and the
// touch sounds of buttons under the UI-sound option.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WidgetTools.h"
#include "foundation/AudioController.h"
#include "foundation/ButtonSound.h"
#include "foundation/Delegates.h"
#include "foundation/PlayUISound.h"
#include "foundation/SoundFXSwitch.h"
#include "foundation/SoundtrackSwitch.h"
#include "foundation/UISoundSwitch.h"
#include "race/GameManager.h"
#include "scenes/AudioBuilder.h"
#include "scenes/CarSoundBuilder.h"
#include "scenes/GameContent.h"
#include "scenes/SoundOptionsBuilder.h"
#include "scenes/UIKit.h"
#include "tests/engine/ui/WidgetFixture.h"
#include "tests/race/ManagerFixture.h"

namespace {

using Phase = TouchEvent::Phase;

class SoundOptionsTest : public WidgetFixture {
protected:
    TestDataDirectory data;
    GameManager* gm = nullptr;
    AudioController* audio = nullptr;
    std::vector<std::string> played;  // clip names the kit played, with "@volume" when quieter than 0.01

    void SetUp() override {
        WidgetFixture::SetUp();
        gm = CreateManagerWithShippedContent();
        audio = AudioBuilder::Build(AudioBuilder::Music::Menu);
        // Lets the new objects start up before the manager is asked whether it is ready.
        Frames(2);
        ASSERT_TRUE(gm->Ready());
        gm->AttachOptionsListeners();  // as the options screen does
        // Replaces the kit's output, so a test can read which clips were asked for and whether
        // they were near silent.
        WidgetTools::SetSoundPlayer([this](const std::shared_ptr<AudioClip>& clip, float v, float) {
            played.push_back(clip->name() + (v < 0.01f ? "@quiet" : ""));
        });
    }
    void TearDown() override {
        // The player holds a pointer to this fixture, so it has to be taken out before the fixture
        // goes away.
        WidgetTools::SetSoundPlayer(nullptr);
        GameContent::ResetState();
        WidgetFixture::TearDown();
    }
    // Presses and releases at one point without a frame between, so it counts as a click and not
    // as a drag.
    void Click(const GameObject* go, float dx = 0) {
        const Vector3 p = go->transform()->position();
        Touch(0, Phase::Began, p.x + dx, p.y);
        Touch(0, Phase::Ended, p.x + dx, p.y);
        Frames(1);
    }
    GameObject* Panel() {
        GameObject* parent = UIKit::Node("Options", root);
        SoundOptionsBuilder::Build(UIKit(), parent);
        Frames(1);
        return parent;
    }
    // Searches inactive children too and returns the first match by type and name, or null, so
    // callers check the result before using it.
    template <class T>
    static T* Find(GameObject* parent, const char* name) {
        for (T* t : parent->GetComponentsInChildren<T>(true))
            if (t->gameObject()->name() == name) return t;
        return nullptr;
    }
};

TEST_F(SoundOptionsTest, ThePanelShowsTheOptionsAndEveryTouchStoresThem) {
    // The two options are set to different values before the panel is built, so the switches have
    // to read them and cannot pass on a common default.
    gm->options.soundFx = true;
    gm->options.uiSound = false;
    GameObject* panel = Panel();
    auto* fx = Find<SoundFXSwitch>(panel, "SoundFxSwitch");
    auto* music = Find<SoundtrackSwitch>(panel, "MusicSwitch");
    auto* ui = Find<UISoundSwitch>(panel, "UISoundSwitch");
    auto* slider = Find<Slider>(panel, "VolumeSlider");
    ASSERT_TRUE(fx && music && ui && slider);
    EXPECT_TRUE(fx->active);
    EXPECT_TRUE(music->active);
    EXPECT_FALSE(ui->active);
    EXPECT_FLOAT_EQ(slider->value(), gm->options.volume);
    TextLabel* percent = slider->GetComponentInChildren<TextLabel>();
    EXPECT_EQ(percent->text(), "60");

    Click(fx->gameObject());
    EXPECT_FALSE(gm->options.soundFx);
    EXPECT_FALSE(fx->active);

    // The music stops at once and fades back in.
    AudioSource* track = audio->soundtrack.get();
    ASSERT_TRUE(track->isPlaying());
    Click(music->gameObject());
    EXPECT_FALSE(gm->options.music);
    EXPECT_FALSE(track->isPlaying());
    Click(music->gameObject());
    EXPECT_TRUE(track->isPlaying());
    // Right after switching on, the music is still below a tenth of its full volume; the 30 frames
    // that follow give the fade time to finish.
    EXPECT_LT(track->volume(), 0.1f * audio->soundTrackOrgVolume);
    Frames(30);
    EXPECT_NEAR(track->volume(), audio->soundTrackOrgVolume * gm->options.volume, 1e-5f);

    // A quarter along the bar: 25 % shown, stored and heard.
    const float left = slider->transform()->position().x - 190;
    Touch(0, Phase::Began, left + 95, slider->transform()->position().y);
    Touch(0, Phase::Ended, left + 95, slider->transform()->position().y);
    Frames(1);
    EXPECT_NEAR(slider->value(), 0.25f, 0.01f);
    // The label cuts the fraction off instead of rounding, so a value just under 0.25 shows as 24.
    // The expected text is therefore built from the slider's actual value.
    EXPECT_EQ(percent->text(), std::to_string(static_cast<int>(slider->value() * 100)));
    EXPECT_FLOAT_EQ(gm->options.volume, slider->value());
    EXPECT_FLOAT_EQ(track->volume(), audio->soundTrackOrgVolume * slider->value());
    EXPECT_FLOAT_EQ(WidgetTools::soundVolume(), slider->value());

    // UI sounds: switching on is silent, switching off is heard.
    played.clear();
    Click(ui->gameObject());
    EXPECT_TRUE(gm->options.uiSound);
    // Each click sounds according to the option as it was before the click: off while switching
    // on, on while switching off.
    EXPECT_TRUE(played.empty());
    Click(ui->gameObject());
    EXPECT_FALSE(gm->options.uiSound);
    EXPECT_EQ(played, (std::vector<std::string>{"ui_click"}));
    // With UI sounds off the kit's volume is tiny but not zero, and below the 0.01 at which the
    // fixture marks a clip as quiet.
    EXPECT_FLOAT_EQ(WidgetTools::soundVolume(), 0.001f);
}

TEST_F(SoundOptionsTest, AHorizontalDragReportsTheNewStateTwice) {
    GameObject* panel = Panel();
    auto* fx = Find<SoundFXSwitch>(panel, "SoundFxSwitch");
    int reports = 0;
    // The handler refers to a local counter, so it has to be unsubscribed before this test ends.
    Delegates::OnSfxChanged.Subscribe(this, [&](bool) { ++reports; });
    const Vector3 p = fx->transform()->position();
    // One drag stays level, the other drops 120 while moving 75 across, which makes it mostly
    // vertical.
    for (float dy : {0.0f, 120.0f}) {
        SCOPED_TRACE(dy);
        const bool before = gm->options.soundFx;
        reports = 0;
        Touch(0, Phase::Began, p.x - 40, p.y);
        Frames(1);
        // Three steps of 25 take the finger from 40 left of the centre to 35 right of it. A frame
        // after each step lets it be handled as a separate movement.
        for (int i = 1; i <= 3; ++i) {
            Touch(0, Phase::Moved, p.x - 40 + 25.0f * i, p.y + dy * i / 3);
            Frames(1);
        }
        Touch(0, Phase::Ended, p.x + 35, p.y + dy);
        Frames(1);
        const bool horizontal = dy == 0;
        // The level drag flips the option and reports twice. The steep one leaves the option as it
        // was, yet still reports once.
        EXPECT_EQ(gm->options.soundFx, horizontal ? !before : before);
        EXPECT_EQ(reports, horizontal ? 2 : 1);
    }
    Delegates::OnSfxChanged.Unsubscribe(this);
}

// When a button's sound plays under the UI-sound option, per trigger.
TEST_F(SoundOptionsTest, ButtonSoundsFollowTheUISoundOption) {
    const std::shared_ptr<AudioClip> click = CarSoundBuilder::Clip("ui_click");
    GameObject* menu = UIKit::Node("Menu", root);
    UIKit k;
    Button* plain = k.Action("Plain", menu, "button", -300, 0, 200);
    Button* loud = k.Action("Loud", menu, "button", 0, 0, 200);
    Button* off = k.Action("Off", menu, "button", 300, 0, 200);
    Button* hidden = k.Action("Hidden", menu, "button", 0, -200, 200);
    // Switched off before the sounds are handed out, to show that inactive buttons get one as
    // well.
    hidden->gameObject()->SetActive(false);
    auto* sounds = menu->AddComponent<ButtonSound>();
    sounds->clip = click;
    // Gives the buttons below the menu a PlayUISound with this clip, so it has to run after they
    // are built and after the clip is set.
    sounds->OnValidate();
    for (Button* b : {plain, loud, off, hidden}) {
        auto* s = b->GetComponent<PlayUISound>();
        ASSERT_NE(s, nullptr) << b->gameObject()->name();
        EXPECT_EQ(s->audioClip, click);
    }
    // Exempts this button from the option, which is why it is expected to sound with UI sounds
    // off.
    loud->GetComponent<PlayUISound>()->neverSilent = true;
    off->setIsEnabled(false);
    Frames(1);

    struct Row {
        bool uiSound;
        Button* button;
        size_t plays;
    };
    // The disabled button is clicked with UI sounds on, so only its being disabled can keep it
    // silent.
    const Row rows[] = {{true, plain, 1}, {false, plain, 0}, {false, loud, 1}, {true, off, 0}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.button->gameObject()->name() + (r.uiSound ? " with UI sounds" : " without"));
        gm->OnUISoundChanged(r.uiSound);
        played.clear();
        Click(r.button->gameObject());
        EXPECT_EQ(played.size(), r.plays);
    }

    // A disabled button's hover and press stay silent too; an enable sound plays, near silent.
    PlayUISound* s = off->GetComponent<PlayUISound>();
    gm->OnUISoundChanged(true);
    played.clear();
    for (auto t : {PlayUISound::Trigger::OnMouseOver, PlayUISound::Trigger::OnPress}) {
        s->trigger = t;
        // Clears the hover state left by the previous round, so OnHover(true) counts as the
        // pointer arriving again.
        s->mIsOver = false;
        s->OnHover(true);
        s->OnPress(true);
    }
    EXPECT_TRUE(played.empty());
    gm->OnUISoundChanged(false);
    s->trigger = PlayUISound::Trigger::OnEnable;
    // Switching off and on again raises the enable trigger. The sound comes although the button is
    // disabled and UI sounds are off, but at the near-silent volume, hence the "@quiet" mark.
    off->gameObject()->SetActive(false);
    off->gameObject()->SetActive(true);
    EXPECT_EQ(played, (std::vector<std::string>{"ui_click@quiet"}));
}

}  // namespace
