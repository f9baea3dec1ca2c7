// The UI fed from the input layer: scripted and SDL input reach widgets through Input.
#include <gtest/gtest.h>

#include <SDL.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptSource.h"
#include "engine/ui/Button.h"
#include "engine/ui/TouchInputBridge.h"
#include "tests/engine/ui/WidgetFixture.h"

namespace {

/// Records the notifications its object receives and whether the touch was the mouse.
class Probe : public Behaviour, public TouchReceiver {
public:
    // Notifications as words in order of arrival, so tests can check the sequence as well as the
    // counts.
    std::vector<std::string> log;
    // Describes the latest press or release; clicks and hovers don't update it.
    bool lastWasMouse = false;
    void OnPress(bool p) override {
        log.push_back(p ? "press" : "release");
        // The pointer is checked first, so a notification without an active pointer counts as not
        // the mouse.
        lastWasMouse = TouchRouter::activePointer && TouchRouter::activePointer->isMouse;
    }
    void OnClick() override { log.push_back("click"); }
    void OnHover(bool h) override { log.push_back(h ? "hover" : "unhover"); }
    void OnDragStart() override { log.push_back("dragstart"); }
    int Count(const std::string& e) const { return static_cast<int>(std::count(log.begin(), log.end(), e)); }
};

// Positions are window pixels from the top-left corner, so (960, 540) is the centre of the screen
// and UI (0, 0).
SDL_Event MouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// SDL_Event is a union, so the type and the member filled in have to agree: button events use
// e.button and motion events use e.motion.
SDL_Event MouseButton(int x, int y, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// Runs the path from Input through the bridge to widgets. The helpers at its end feed it either
// from a device function for one frame or from script text.
class TouchInputBridgeTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        // Input is static and may still hold keys or touches from an earlier test, so it is
        // cleared before the bridge is installed. The screen size set next makes one pixel equal
        // one UI unit, which the coordinates in these tests assume.
        Input::Reset();
        Input::SetScreenSize(1920, 1080);
        TouchInputBridge::Install();
        panel = MakePanel("Panel", 0);
    }
    void TearDown() override {
        Input::Reset();
        // A test may have installed a sink that writes to its own locals, so the sink is dropped
        // here whether or not the test passed.
        Log::SetSink(nullptr);
        WidgetFixture::TearDown();
    }
    /// A 200 x 100 button at a UI position with a click counter and a probe.
    Button* MakeButton(const char* name, Vector3 pos, int* clicks) {
        Sprite* s = MakeWidget(name, panel->gameObject(), pos, 200, 100);
        // The collider lets touches find the sprite. Button and Probe share its object, so the
        // probe logs the same notifications that the button acts on.
        AddCollider(s);
        Button* b = s->gameObject()->AddComponent<Button>();
        // The counter is held by pointer, so it has to stay alive as long as the button can be
        // clicked.
        BoundCall::Add(b->onClick, BoundCall([clicks] { ++*clicks; }));
        s->gameObject()->AddComponent<Probe>();
        return b;
    }
    /// Runs one frame with `device` acting in its input poll, after Input's frame start (where
    /// the window owner pumps SDL).
    void Frame(const std::function<void()>& device) {
        // The hook is removed after one frame, otherwise the same press or motion would be
        // repeated in later frames.
        const int hook = Engine::Get().AddHook(EnginePhase::PollInput, device, -10);
        Frames(1);
        Engine::Get().RemoveHook(hook);
    }
    /// Replays script text through Input for `frames` frames.
    void Play(const std::string& text, int frames) {
        InputScriptSource::Install(std::make_shared<InputScriptSource>(InputScript::Parse(text, "test.script")));
        // Script times are in seconds and frames last 0.02 s, so 10 frames cover events up to 0.12
        // s with time to spare.
        Frames(frames);
    }
    Panel* panel = nullptr;
};

// One scripted touch and its expected outcome. The name becomes part of the generated test's name,
// so it has to be unique and a valid identifier.
struct TouchCase {
    const char* name;
    const char* script;
    bool clicks;
    bool drags;
};

class ScriptedTouchTest : public TouchInputBridgeTest, public ::testing::WithParamInterface<TouchCase> {};

// Script pixels count from the top-left; the button at UI (0, 0) covers script x 860..1060,
// y 490..590 on the 1920 x 1080 screen. A finger starts a drag after 40 px.
TEST_P(ScriptedTouchTest, ClicksOnlyWhenTheTouchStaysOnTheButtonAndDoesNotDrag) {
    const TouchCase& c = GetParam();
    int clicks = 0;
    Button* b = MakeButton("Play", {}, &clicks);
    Play(c.script, 10);
    Probe* p = b->GetComponent<Probe>();
    EXPECT_EQ(clicks, c.clicks ? 1 : 0);
    EXPECT_EQ(p->Count("dragstart"), c.drags ? 1 : 0);
    EXPECT_EQ(TouchRouter::touchCount(), 0) << "every touch ended in the UI";
    EXPECT_FALSE(p->lastWasMouse) << "scripted touches are fingers";
}

// Each case sits on one side of the 40 px limit. The wobble moves (30, 15), about 34 px, and still
// clicks. The drag goes 80 px out, and coming back doesn't restore the click. A move of 90 px
// lifted in the same frame must still count as a drag. The last touch starts outside and ends over
// the button, which then gets neither.
INSTANTIATE_TEST_SUITE_P(
    Touches, ScriptedTouchTest,
    ::testing::Values(
        TouchCase{"Tap", "0 touch_down 1 960 540\n0.04 touch_up 1\n", true, false},
        TouchCase{"DownAndUpInOneFrame", "0 touch_down 1 960 540\n0 touch_up 1\n", true, false},
        TouchCase{"TouchZeroWithoutTheMouseIsAFinger",
                  "0 touch_down 0 960 540\n0.04 touch_move 0 990 540\n0.08 touch_up 0\n", true, false},
        TouchCase{"WobbleUnderTheThreshold", "0 touch_down 2 960 540\n0.04 touch_move 2 990 555\n0.08 touch_up 2\n", true, false},
        TouchCase{"DragAndBack",
                  "0 touch_down 1 960 540\n0.04 touch_move 1 1040 540\n0.08 touch_move 1 960 540\n0.12 touch_up 1\n",
                  false, true},
        TouchCase{"MovedAndLiftedInOneFrame", "0 touch_down 1 960 540\n0.04 touch_move 1 1050 540\n0.04 touch_up 1\n",
                  false, true},
        TouchCase{"PressedOffTheButton", "0 touch_down 1 300 540\n0.04 touch_move 1 330 540\n0.08 touch_move 1 960 540\n0.12 touch_up 1\n",
                  false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchInputBridgeTest, TwoFingersPressTwoButtonsAtOnce) {
    int left = 0, right = 0;
    Button* a = MakeButton("Left", {-400, 0, 0}, &left);
    Button* b = MakeButton("Right", {400, 0, 0}, &right);
    // Script x is UI x + 960, so 560 and 1360 hit the buttons at -400 and 400. Three frames stop
    // after both presses but before the first finger lifts.
    Play("0 touch_down 1 560 540\n0.02 touch_down 2 1360 540\n0.06 touch_up 1\n0.08 touch_up 2\n", 3);
    EXPECT_TRUE(TouchRouter::IsPressed(a->gameObject()));
    EXPECT_TRUE(TouchRouter::IsPressed(b->gameObject()));
    EXPECT_EQ(TouchRouter::touchCount(), 2);
    Frames(5);
    EXPECT_EQ(left, 1);
    EXPECT_EQ(right, 1);
}

// Follows the mouse through hover, drag, click and leaving. Unlike a finger, it keeps hovering
// when no button is held, so the hovered object is checked between the steps.
TEST_F(TouchInputBridgeTest, TheMouseHoversAndClicksAsTheMouse) {
    int clicks = 0;
    Button* b = MakeButton("Play", {}, &clicks);
    Probe* p = b->GetComponent<Probe>();
    Frames(1);
    EXPECT_TRUE(p->log.empty()) << "no hover before the mouse was ever seen";

    Frame([] { Input::ProcessEvent(MouseMotion(960, 540)); });
    EXPECT_EQ(p->log, std::vector<std::string>{"hover"});
    EXPECT_EQ(TouchRouter::hoveredObject(), b->gameObject());

    // A click moving 10 px is a drag for the mouse (threshold 4), not for a finger.
    Frame([] { Input::ProcessEvent(MouseButton(960, 540, true)); });
    EXPECT_TRUE(p->lastWasMouse);
    Frame([] { Input::ProcessEvent(MouseMotion(970, 540)); });
    Frame([] { Input::ProcessEvent(MouseButton(970, 540, false)); });
    Frames(2);
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(p->Count("dragstart"), 1);
    EXPECT_EQ(TouchRouter::hoveredObject(), b->gameObject()) << "still under the mouse after the release";

    // Down and up in one frame at the same place clicks.
    Frame([] {
        // Both events arrive before the UI looks at input, so the press must not be lost just
        // because the button is already up again.
        Input::ProcessEvent(MouseButton(970, 540, true));
        Input::ProcessEvent(MouseButton(970, 540, false));
    });
    Frames(2);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(p->lastWasMouse);
    EXPECT_EQ(TouchRouter::touchCount(), 0);

    // This is UI (-860, 440), well outside the button.
    Frame([] { Input::ProcessEvent(MouseMotion(100, 100)); });
    EXPECT_EQ(p->log.back(), "unhover");
    EXPECT_EQ(TouchRouter::hoveredObject(), nullptr);
}

// Both keys go through the same steps: pressed, held for a frame, then released. Only the frame of
// the press reports the back key.
TEST_F(TouchInputBridgeTest, EscapeAndTheBackButtonAreTheBackKeyOnceWhileHeld) {
    for (const char* key : {"Escape", "AC Back"}) {
        SCOPED_TRACE(key);
        Frame([key] { Input::SetKey(key, true); });
        EXPECT_TRUE(TouchRouter::GetBackKeyDown());
        // Asking leaves the key press available, while consuming it uses it up, so a second
        // consumer in the same frame gets nothing.
        EXPECT_TRUE(TouchRouter::ConsumeBackKey());
        EXPECT_FALSE(TouchRouter::ConsumeBackKey());
        Frames(1);
        EXPECT_FALSE(TouchRouter::GetBackKeyDown()) << "held, not pressed again";
        Frame([key] { Input::SetKey(key, false); });
        EXPECT_FALSE(TouchRouter::GetBackKeyDown());
    }
    // Another key, to show that the back key isn't triggered by just any press.
    Frame([] { Input::SetKey("Return", true); });
    EXPECT_FALSE(TouchRouter::GetBackKeyDown());
}

TEST_F(TouchInputBridgeTest, ATouchInputForgetsIsCancelledInTheUI) {
    int clicks = 0;
    Button* b = MakeButton("Play", {}, &clicks);
    Frame([] { Input::TouchDown(1, {960, 540}); });
    TouchRouter::ProcessInput();  // a second processing in one frame presses nothing twice
    EXPECT_EQ(b->GetComponent<Probe>()->Count("press"), 1);
    EXPECT_TRUE(TouchRouter::IsPressed(b->gameObject()));
    // Input drops the finger without a lift event. The UI has to notice that the touch is gone and
    // release the button, or it would stay pressed. The release must not count as a click.
    Frame([] { Input::Reset(); });
    EXPECT_FALSE(TouchRouter::IsPressed(b->gameObject()));
    EXPECT_EQ(b->GetComponent<Probe>()->Count("release"), 1);
    EXPECT_EQ(clicks, 0);
}

TEST_F(TouchInputBridgeTest, ScriptTapClicksTheFirstActiveWidgetOfThatName) {
    std::vector<std::string> warnings;
    // Collects warnings alone, so other log output doesn't affect the counts below.
    Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) warnings.push_back(text);
    });
    int hidden = 0, play = 0, quit = 0;
    Button* inactive = MakeButton("Play", {0, 300, 0}, &hidden);
    // Created before the visible "Play", so a search by name that ignored the active state could
    // pick this one.
    inactive->gameObject()->SetActive(false);
    // The second "Play" lies off-centre with a collider larger than the sprite.
    Button* b = MakeButton("Play", {-500, -200, 0}, &play);
    // Moves the hit box 20 units to the right of the sprite's centre.
    b->GetComponent<HitBox>()->center = {20, 0, 0};
    MakeButton("Quit", {500, -200, 0}, &quit);

    Play("0.04 tap Play\n0.1 tap Nobody\n", 10);
    EXPECT_EQ(play, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_EQ(quit, 0);
    // Stops on a wrong count, because the next line reads the first entry.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("no active widget named 'Nobody'"), std::string::npos) << warnings[0];

    EXPECT_EQ(TouchInputBridge::FindTapTarget("Play"), b->gameObject());
    // A single frame is enough for the whole tap, press and release included.
    EXPECT_TRUE(TouchInputBridge::Tap("Quit"));
    Frames(1);
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(TouchRouter::touchCount(), 0);

    // A widget under another one is still tapped at its centre; the cover gets the touch.
    int cover = 0;
    // Depth 5 puts this panel above the buttons' panel at depth 0, and the cover's 400 x 300 area
    // encloses "Quit".
    Panel* top = MakePanel("Top", 5);
    Sprite* c = MakeWidget("Cover", top->gameObject(), {500, -200, 0}, 400, 300);
    AddCollider(c);
    BoundCall::Add(c->gameObject()->AddComponent<Button>()->onClick, BoundCall([&] { ++cover; }));
    warnings.clear();
    // Finding the widget is enough for a true result, even when another one takes the touch. The
    // warning is what reveals the cover, and quit stays at 1 from the earlier tap.
    EXPECT_TRUE(TouchInputBridge::Tap("Quit"));
    Frames(1);
    EXPECT_EQ(quit, 1);
    EXPECT_EQ(cover, 1);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("covered by 'Cover'"), std::string::npos) << warnings[0];
}

}  // namespace
