// The loading overlay: fades on the loading event, hides itself when asked, keeps its text for
// an empty key and wakes the race-loading screen it carries.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Panel.h"
#include "engine/ui/TextLabel.h"
#include "foundation/Delegates.h"
#include "frontend/LevelLoading.h"
#include "frontend/ProcessingWindowUI.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
// Drives the overlay through the loading event alone: `Show` and `Hide` raise it, and the tests
// step frames and read the panel's alpha, the screen's active state and the label. The overlay
// reacts by fading its panel, switching the screen below it and changing the text. A test calls
// `Build` itself, so it can choose the wiring or raise the event before the full overlay exists.
// The event is static, so TearDown clears its subscribers to keep one test's overlay out of the
// next.
class ProcessingWindowTest : public EngineFixture {
protected:
    Panel* panel = nullptr;
    TextLabel* label = nullptr;
    GameObject* content = nullptr;
    ProcessingWindowUI* overlay = nullptr;

    // The overlay as the menu builds it: a hidden panel, a screen below it shown only while
    // loading, the text in that screen. `wired` false leaves the panel and label to the look-up.
    void Build(bool wired = true) {
        GameObject* go = GameObject::Create("Overlay");
        panel = go->AddComponent<Panel>();
        panel->setAlpha(0);
        content = GameObject::Create("Screen", go->transform());
        // Switched off before the label is added below it, so an unwired overlay has to find its
        // label in an inactive object.
        content->SetActive(false);
        label = GameObject::Create("Text", content->transform())->AddComponent<TextLabel>();
        label->setText("Now Loading...");
        overlay = go->AddComponent<ProcessingWindowUI>();
        overlay->content = content;
        if (wired) {
            overlay->panel = panel;
            overlay->label = label;
        }
    }
    void TearDown() override {
        Delegates::OnSomethingLoading.Clear();
        EngineFixture::TearDown();
    }
    // The arguments go on in the event's order after the leading true: text key, replacement,
    // target alpha, whether to hide by itself, and the delay for that in seconds.
    static void Show(const std::string& key, const std::string& replacement, float alpha, bool autoHide, float delay) {
        Delegates::OnSomethingLoading.Raise(true, key, replacement, alpha, autoHide, delay);
    }
    // The empty key leaves the text alone. The alpha of 1 is not a target here, since a hide fades
    // to 0.
    static void Hide() { Delegates::OnSomethingLoading.Raise(false, "", "", 1.0f, true, 5.0f); }
    void Seconds(float s) { Frames(static_cast<int>(s / 0.02f + 0.5f)); }
};
}  // namespace

TEST_F(ProcessingWindowTest, FadesInOverATenthAndOutOverAFifthThenHidesTheScreen) {
    Build();
    // Stops the clock as a pause would. The fades below could not be told from a stuck clock if
    // the loading call did not set the scale back to 1.
    Time::setTimeScale(0);
    Show("Connecting to server...", "", 0.9f, false, 5);
    EXPECT_EQ(Time::timeScale(), 1.0f) << "a loading call restarts the clock";
    EXPECT_TRUE(content->activeSelf());
    // An even fade to 0.9 over 0.1 s would be near 0.54 by now. The wide bounds allow for a frame
    // more or less and still rule out a jump to either end.
    Frames(3);  // 0.06 s
    EXPECT_GT(panel->alpha(), 0.1f);
    EXPECT_LT(panel->alpha(), 0.8f);
    // Seven frames in total are 0.14 s, past the end of the fade, so the alpha must be exactly the
    // one asked for.
    Frames(4);  // 0.14 s
    EXPECT_FLOAT_EQ(panel->alpha(), 0.9f);
    EXPECT_EQ(label->text(), "Connecting to server...");

    Hide();
    // An even fade from 0.9 to 0 over 0.2 s would be near 0.45 here.
    Frames(5);  // 0.1 s: half way
    EXPECT_GT(panel->alpha(), 0.2f);
    EXPECT_LT(panel->alpha(), 0.7f);
    EXPECT_TRUE(content->activeSelf()) << "the screen stays until the fade ends";
    Frames(8);  // the fade ends on the frame after it reaches 0
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
    EXPECT_FALSE(content->activeSelf());
    EXPECT_EQ(label->text(), "Connecting to server...") << "the hidden overlay keeps its last text";
}

TEST_F(ProcessingWindowTest, AutoHideAfterItsDelayAndALaterCallWithoutItCancelsIt) {
    Build();
    Show("Please wait...", "", 1, true, 4);
    Seconds(3.9f);
    EXPECT_FLOAT_EQ(panel->alpha(), 1);
    // This runs to 4.1 s, just 0.1 s after the hide. A 0.2 s fade would still be under way, so an
    // alpha of 0 shows that the timed hide skips it.
    Seconds(0.2f);
    EXPECT_FLOAT_EQ(panel->alpha(), 0) << "hidden at once after 4 s";
    EXPECT_FALSE(content->activeSelf());

    Show("Please wait...", "", 1, true, 4);
    Seconds(1);
    // Comes 1 s into a delay of 4 s, so the first call's hide would be due 3 s from here. The 10 s
    // that follow go well past it.
    Show("Processing...Please wait...", "", 0.9f, false, 5);
    Seconds(10);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.9f) << "the pending auto-hide was replaced";
    EXPECT_TRUE(content->activeSelf());
    EXPECT_FALSE(overlay->IsInvoking(ProcessingWindowUI::kAutoHide));
    Hide();
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
}

TEST_F(ProcessingWindowTest, TheTextChangesOnlyForAKeyAndTakesItsReplacement) {
    Build();
    // The rows run in order on one label. Those with an empty key expect the text of the row
    // before, even when a replacement is given.
    const struct {
        const char* key;
        const char* replacement;
        const char* shown;
    } cases[] = {
        {"Wait %rep_me0%", "3 s", "Wait 3 s"},
        {"", "ignored", "Wait 3 s"},
        {"Connecting to server...", "", "Connecting to server..."},
        {"", "", "Connecting to server..."},
    };
    for (const auto& c : cases) {
        Show(c.key, c.replacement, 1, false, 0);
        EXPECT_EQ(label->text(), c.shown) << "key '" << c.key << "'";
    }
}

TEST_F(ProcessingWindowTest, LooksUpItsPanelAndTheFirstLabelBelowIt) {
    // Leaves both fields unset, so the overlay has to find the panel on its own object and the
    // label further down.
    Build(false);
    Show("Processing...Please wait...", "", 0.9f, false, 5);
    Frames(10);
    EXPECT_FLOAT_EQ(panel->alpha(), 0.9f);
    EXPECT_EQ(label->text(), "Processing...Please wait...") << "found in the hidden screen";
}

TEST_F(ProcessingWindowTest, WithoutAPanelTheOverlayGoesAwayAndDisabledItIgnoresTheEvent) {
    // Raised before the full overlay is built, so this object without a panel is the one that
    // answers. With nothing to fade, it switches itself off.
    GameObject* bare = GameObject::Create("BareOverlay");
    bare->AddComponent<ProcessingWindowUI>();
    Show("Now Loading...", "", 1, false, 0);
    EXPECT_FALSE(bare->activeSelf());

    Build();
    // A disabled overlay must miss the call altogether, so neither the panel nor the screen
    // changes. Enabling it again brings the reaction back, as the last call shows.
    overlay->setEnabled(false);
    Show("Now Loading...", "", 1, false, 0);
    Frames(10);
    EXPECT_FLOAT_EQ(panel->alpha(), 0);
    EXPECT_FALSE(content->activeSelf());
    overlay->setEnabled(true);
    Show("Now Loading...", "", 1, false, 0);
    EXPECT_TRUE(content->activeSelf());
}

// The race-loading screen in the overlay wakes with each load and hides the garage after its delay.
TEST_F(ProcessingWindowTest, TheRaceLoadingScreenWakesWithEachLoad) {
    Build();
    GameObject* garage = GameObject::Create("Garage");
    // Added while the screen is inactive, so it wakes when the first loading call switches the
    // screen on.
    content->AddComponent<LevelLoading>()->garageObj = garage;
    Show("Now Loading...\nPlease Wait", "", 1, false, 5);
    // The extra 0.1 s puts the check safely past the delay.
    Seconds(LevelLoading::kHideGarageDelay + 0.1f);
    EXPECT_FALSE(garage->activeSelf());
    Hide();
    // Outlasts the 0.2 s fade, after which the screen goes off. Without that the second call would
    // find it still active and there would be no new wake-up.
    Seconds(0.3f);
    // Shown again by hand, so that the second load has something to hide.
    garage->SetActive(true);
    Show("Now Loading...\nPlease Wait", "", 1, false, 5);
    Seconds(LevelLoading::kHideGarageDelay + 0.1f);
    EXPECT_FALSE(garage->activeSelf()) << "the second load woke the screen again";
}
