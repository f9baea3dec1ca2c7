// The control option widgets and the on-screen driving buttons on real widgets, driven by
// pointer events through the touch router.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/TextLabel.h"
#include "engine/ui/WidgetTools.h"
#include "race/GameManager.h"
#include "tests/engine/ui/WidgetFixture.h"
#include "vehicles/controls/AssistSwitch.h"
#include "vehicles/controls/ControlButton.h"
#include "vehicles/controls/GamepadButtonSetup.h"
#include "vehicles/controls/InputManager.h"
#include "vehicles/controls/SelectCtrlButton.h"
#include "vehicles/controls/SteeringSensitivity.h"
#include "vehicles/controls/TiltSensitivity.h"

namespace {
using Phase = TouchEvent::Phase;

// The controls under test talk to static state: the InputManager flags, the Input devices, the
// sound player and GameManager::Instance. SetUp and TearDown both reset the input state, so a
// button left held by one test cannot leak into the next.
class ControlWidgetsTest : public WidgetFixture {
protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        Input::Install();
        Input::Reset();
        InputManager::ResetForTests();
        // The real manager's option handlers; its start-up (content loading) is not needed here.
        gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
        // Disabled before any frame has run, so its start-up does not begin; the options can still
        // be read and written.
        gm->setEnabled(false);
        GameManager::Instance = gm;
        panel = MakePanel("Options", 0);
    }
    void TearDown() override {
        // Cleared before the base class tears the scene down, so the static pointer does not
        // outlive the manager it names.
        GameManager::Instance = nullptr;
        InputManager::ResetForTests();
        // The assist test installs a player that writes to one of its local variables, which is
        // gone by now; it must not be called again.
        WidgetTools::SetSoundPlayer(nullptr);
        Input::Reset();
        WidgetFixture::TearDown();
    }
    /// A 200x80 widget with a collider at a UI position, carrying T.
    template <class T>
    T* PlaceControl(const char* name, Vector3 pos, GameObject* parent = nullptr) {
        Sprite* s = MakeWidget(name, parent ? parent : panel->gameObject(), pos, 200, 80);
        AddCollider(s);
        return s->gameObject()->AddComponent<T>();
    }
    /// A 400x40 slider at height y with a percent label child and the handler H.
    template <class H>
    Slider* PlaceSlider(const char* name, float y) {
        Sprite* bg = MakeWidget(name, panel->gameObject(), {0, y, 0}, 400, 40);
        AddCollider(bg);
        Slider* s = bg->gameObject()->AddComponent<Slider>();
        s->backgroundWidget = bg;
        MakeWidget<TextLabel>("Percent", bg->gameObject(), {260, 0, 0}, 100, 40);
        // The handler goes on last. As soon as it is enabled it copies the stored option into the
        // slider and writes the percent, so the slider and its label must already exist.
        bg->gameObject()->AddComponent<H>();
        return s;
    }
    static std::string LabelOf(GameObject* go) { return go->GetComponentInChildren<TextLabel>()->text(); }
    // Press and release are both sent before the single frame, so a tap is complete when this
    // returns.
    void Tap(float x, float y) {
        Touch(1, Phase::Began, x, y);
        Touch(1, Phase::Ended, x, y);
        Frames(1);
    }
    // Each phase gets its own frame, so the movement is seen while the finger is down and the
    // release comes after it. dx and dy are relative to the starting point.
    void Drag(float x, float y, float dx, float dy) {
        Touch(1, Phase::Began, x, y);
        Frames(1);
        Touch(1, Phase::Moved, x + dx, y + dy);
        Frames(1);
        Touch(1, Phase::Ended, x + dx, y + dy);
        Frames(1);
    }

    GameManager* gm = nullptr;
    Panel* panel = nullptr;
};
}  // namespace

TEST_F(ControlWidgetsTest, SensitivitySlidersStoreClampedValueAndShowOppositelyRoundedPercent) {
    // The options must be set before the sliders are placed, since the handlers read them on being
    // enabled and no frame runs before the first checks.
    gm->options.steeringSens = 0.7f;
    gm->options.tiltSens = 0.4f;
    Slider* steer = PlaceSlider<SteeringSensitivity>("Steering", 100);
    Slider* tilt = PlaceSlider<TiltSensitivity>("Tilt", -100);
    EXPECT_FLOAT_EQ(steer->value(), 0.7f) << "enabled: the slider shows the stored option";
    EXPECT_FLOAT_EQ(tilt->value(), 0.4f);
    EXPECT_EQ(LabelOf(steer->gameObject()), "70");
    EXPECT_EQ(LabelOf(tilt->gameObject()), "40");

    // A touch at 5% of the steering bar: the kit sets the value, the handler clamps it.
    Tap(-200 + 0.05f * 400, 100);
    EXPECT_NEAR(steer->value(), 0.05f, 1e-4f);
    // The clamp applies to the option and the label: the slider itself stays at the raw 0.05.
    EXPECT_FLOAT_EQ(gm->options.steeringSens, 0.1f);
    EXPECT_EQ(LabelOf(steer->gameObject()), "10");
    EXPECT_FLOAT_EQ(gm->options.tiltSens, 0.4f) << "the other slider is untouched";

    // Each value goes to both sliders, so a row sets their different minimums (0.1 and 0.2) and
    // roundings side by side.
    struct Case {
        float value;
        float steerStored, tiltStored;
        const char *steerShown, *tiltShown;
    };
    // The 0.3 and 0.29 rows make sure that a float's tiny error does not tip the percent to 31 or
    // 28. The 1.0 row has to stay last, because the checks after the loop start from a stored 1.0.
    const Case cases[] = {
        {0.05f, 0.1f, 0.2f, "10", "20"},     // below both minimums
        {0.555f, 0.555f, 0.555f, "56", "55"}, // steering rounds up, tilt down
        {0.3f, 0.3f, 0.3f, "30", "30"},      // 0.3f is a hair above 0.3
        {0.29f, 0.29f, 0.29f, "29", "29"},   // 0.29f is a hair below 0.29
        {1.0f, 1.0f, 1.0f, "100", "100"},
    };
    for (const Case& c : cases) {
        steer->setValue(c.value);
        tilt->setValue(c.value);
        EXPECT_FLOAT_EQ(gm->options.steeringSens, c.steerStored) << c.value;
        EXPECT_FLOAT_EQ(gm->options.tiltSens, c.tiltStored) << c.value;
        EXPECT_EQ(LabelOf(steer->gameObject()), c.steerShown) << c.value;
        EXPECT_EQ(LabelOf(tilt->gameObject()), c.tiltShown) << c.value;
    }

    // Disabled handlers leave the slider's changes alone; enabled again they read the option.
    steer->GetComponent<SteeringSensitivity>()->setEnabled(false);
    steer->setValue(0.5f);
    EXPECT_FLOAT_EQ(gm->options.steeringSens, 1.0f);
    steer->GetComponent<SteeringSensitivity>()->setEnabled(true);
    // Enabling overwrites the slider's 0.5 with the stored 1.0, not the other way round.
    EXPECT_FLOAT_EQ(steer->value(), 1.0f);
    steer->setValue(0.6f);
    EXPECT_FLOAT_EQ(gm->options.steeringSens, 0.6f) << "subscribed once more, not lost";
}

TEST_F(ControlWidgetsTest, TouchButtonsDriveTheSharedInputFlags) {
    // Automatic throttle is off so that the gas readings below come from the button.
    InputManager::AutoThrottle = false;
    const ControlButtonType types[] = {ControlButtonType::Forward, ControlButtonType::Backward, ControlButtonType::Backward2,
                                       ControlButtonType::Left, ControlButtonType::Right, ControlButtonType::Handbrake};
    std::vector<ControlButton*> buttons;
    for (int i = 0; i < 6; ++i) {
        // Centres run from -750 to 750 in steps of 300 and the buttons are 200 wide, so a touch on
        // one centre cannot hit a neighbour.
        buttons.push_back(PlaceControl<ControlButton>("Control", {-750.0f + i * 300, -400, 0}));
        buttons.back()->button = types[i];
    }
    // The order has to match the types array, since index i stands for the same control in both.
    auto flags = [] {
        return std::vector<bool>{InputManager::gasPressed,   InputManager::brakePressed1, InputManager::brakePressed2,
                                 InputManager::steeringLeft, InputManager::steeringRight, InputManager::handbrakePressed};
    };
    for (int i = 0; i < 6; ++i) {
        Touch(1, Phase::Began, -750.0f + i * 300, -400);
        Frames(1);
        std::vector<bool> expected(6, false);
        expected[i] = true;
        EXPECT_EQ(flags(), expected) << "button " << i;
        Touch(1, Phase::Ended, -750.0f + i * 300, -400);
        Frames(1);
        EXPECT_EQ(flags(), std::vector<bool>(6, false)) << "button " << i << " released";
    }

    // The gas button through the getters the driver input reads.
    Touch(1, Phase::Began, -750, -400);
    Frames(1);
    EXPECT_TRUE(InputManager::GasPressed());
    EXPECT_EQ(InputManager::AccelRaw(), 1);
    // Finger 1 stays on the gas from here to the end. The brake outranks it while held, and the
    // gas counts again once the last brake finger lifts.
    Touch(2, Phase::Began, -450, -400);  // brake too: it wins
    Frames(1);
    EXPECT_FALSE(InputManager::GasPressed());
    EXPECT_EQ(InputManager::AccelRaw(), -1);
    Touch(3, Phase::Began, -450, -400);  // a second finger on the brake...
    Touch(2, Phase::Ended, -450, -400);  // ...keeps it held when the first lifts
    Frames(1);
    EXPECT_TRUE(InputManager::BrakePressed());
    Touch(3, Phase::Ended, -450, -400);
    Frames(1);
    EXPECT_TRUE(InputManager::GasPressed());

    // Hidden while held (race paused): the gas is released, not stuck on.
    buttons[0]->gameObject()->SetActive(false);
    // Checked before a frame runs: the flag must drop during the deactivation itself. The check
    // after the next frame shows that the finger still resting there does not press it again.
    EXPECT_FALSE(InputManager::gasPressed);
    Frames(1);
    EXPECT_FALSE(InputManager::GasPressed());
}

TEST_F(ControlWidgetsTest, AssistSwitchClickAndHorizontalDragFlipAndStoreTheOption) {
    std::vector<std::string> played;
    WidgetTools::setSoundVolume(1);
    // The player records clip names instead of playing, so the checks can tell which clip was
    // chosen and how often.
    WidgetTools::SetSoundPlayer([&](const std::shared_ptr<AudioClip>& clip, float, float) { played.push_back(clip->name()); });
    gm->options.assist = false;
    AssistSwitch* sw = PlaceControl<AssistSwitch>("Assist", {0, 0, 0});
    Sprite* bg = MakeWidget("Fill", sw->gameObject(), {}, 200, 80);
    bg->setType(SpriteBase::Type::Filled);
    GameObject* thumb = GameObject::Create("Thumb", sw->transform());
    sw->filledBg = bg;
    sw->thumb = thumb->transform();
    sw->onClip = AudioClip::Create("on", 1, 8000, std::vector<int16_t>(80));
    sw->offClip = AudioClip::Create("off", 1, 8000, std::vector<int16_t>(80));
    // The thumb and the fill need frames to settle; ten are enough to reach the end positions, x
    // 717 for off and 820 for on.
    Frames(10);
    EXPECT_FALSE(sw->active) << "starts from the stored option";
    EXPECT_FLOAT_EQ(thumb->transform()->localPosition().x, 717);
    EXPECT_FLOAT_EQ(bg->fillAmount(), 0);

    Tap(0, 0);
    EXPECT_TRUE(sw->active);
    EXPECT_TRUE(gm->options.assist);
    EXPECT_EQ(played, std::vector<std::string>{"on"});
    Frames(10);
    EXPECT_FLOAT_EQ(thumb->transform()->localPosition().x, 820);
    EXPECT_FLOAT_EQ(bg->fillAmount(), 1);

    // UI sound stays off for the rest of the test, so the drags below add nothing to the recorded
    // clips.
    gm->options.uiSound = false;
    Tap(0, 0);
    EXPECT_FALSE(sw->active);
    EXPECT_FALSE(gm->options.assist);
    EXPECT_EQ(played.size(), 1u) << "UI sound off: silent";

    // A drag to the left turns an off switch on: the direction plays no part.
    Drag(0, 0, -100, 10);
    EXPECT_TRUE(sw->active);
    EXPECT_TRUE(gm->options.assist);
    // A mostly vertical drag flips nothing but stores the option once more.
    gm->options.assist = false;
    // The option was just put out of step with the switch, so its return to true proves that the
    // release stored the switch's state although nothing flipped.
    Drag(0, 0, 10, 100);
    EXPECT_TRUE(sw->active);
    EXPECT_TRUE(gm->options.assist);
    // The drag is measured in the switch's frame: turned a quarter, a vertical drag flips it.
    sw->transform()->setLocalRotation(Quaternion::Euler(0, 0, 90));
    // Seen from the switch turned by 90 degrees, the screen movement (0, 100) becomes (100, 0),
    // which counts as horizontal.
    Drag(0, 0, 0, 100);
    EXPECT_FALSE(sw->active);
    EXPECT_FALSE(gm->options.assist);
}

TEST_F(ControlWidgetsTest, SelectCtrlButtonsSelectOneSchemeAndShowItsSlider) {
    gm->options.ctrl = Control::SemiAuto;
    GameObject* group = GameObject::Create("Controls", panel->transform());
    TextLabel* sensLabel = MakeWidget<TextLabel>("SensLabel", panel->gameObject(), {0, 300, 0}, 400, 40);
    // Both sliders occupy the same place, as one is shown at a time depending on the scheme.
    GameObject* gyro = MakeWidget("GyroSlider", panel->gameObject(), {0, 200, 0}, 400, 40)->gameObject();
    GameObject* steering = MakeWidget("SteerSlider", panel->gameObject(), {0, 200, 0}, 400, 40)->gameObject();
    const Control schemes[] = {Control::Manual, Control::SemiAuto, Control::TiltAuto, Control::TiltManual};
    std::vector<SelectCtrlButton*> b;
    for (int i = 0; i < 4; ++i) {
        Button* kit = PlaceControl<Button>("Scheme", {-450.0f + i * 300, 0, 0}, group);
        kit->GetComponent<Sprite>()->setSpriteName("btn");
        // Selecting a scheme disables its kit button, so these two sprite names are what makes the
        // choice visible, and the checks read them back.
        kit->normalSprite = "btn";
        kit->disabledSprite = "btn_selected";
        b.push_back(kit->gameObject()->AddComponent<SelectCtrlButton>());
        b.back()->control = schemes[i];
        b.back()->sensLabel = sensLabel;
        b.back()->gyroSens = gyro;
        b.back()->steeringSens = steering;
    }
    // A button counts as selected when it is disabled, which is also why it ignores further taps.
    auto selected = [&] {
        std::vector<bool> s;
        for (SelectCtrlButton* x : b) s.push_back(!x->button->isEnabled());
        return s;
    };
    Frames(1);
    EXPECT_EQ(selected(), (std::vector<bool>{false, true, false, false})) << "the stored scheme starts selected";
    EXPECT_EQ(b[1]->GetComponent<Sprite>()->spriteName(), "btn_selected");
    EXPECT_EQ(b[0]->GetComponent<Sprite>()->spriteName(), "btn");
    EXPECT_EQ(sensLabel->text(), SelectCtrlButton::STEERING);
    EXPECT_TRUE(steering->activeSelf());
    EXPECT_FALSE(gyro->activeSelf());

    // Button i sits at -450 + 300 × i, so 150 is index 2.
    Tap(150, 0);  // TiltAuto
    EXPECT_EQ(gm->options.ctrl, Control::TiltAuto);
    EXPECT_EQ(selected(), (std::vector<bool>{false, false, true, false}));
    EXPECT_EQ(b[1]->GetComponent<Sprite>()->spriteName(), "btn") << "the old choice is released";
    EXPECT_EQ(sensLabel->text(), SelectCtrlButton::TILT);
    EXPECT_TRUE(gyro->activeSelf());
    EXPECT_FALSE(steering->activeSelf());

    // A marker text: if the tap on the selected button reached the handler, the label would be
    // rewritten.
    sensLabel->setText("-");
    Tap(150, 0);  // the selected button takes no click
    EXPECT_EQ(sensLabel->text(), "-");

    // Going back from a tilt scheme checks the slider swap in the other direction.
    Tap(-450, 0);  // Manual
    EXPECT_EQ(gm->options.ctrl, Control::Manual);
    EXPECT_EQ(selected(), (std::vector<bool>{true, false, false, false}));
    EXPECT_EQ(sensLabel->text(), SelectCtrlButton::STEERING);
    EXPECT_TRUE(steering->activeSelf());
    EXPECT_FALSE(gyro->activeSelf());
}

TEST_F(ControlWidgetsTest, GamepadSetupCapturesAfterClickAndStopsWhenThePointerLeaves) {
    GamepadButtonSetup* setup = PlaceControl<GamepadButtonSetup>("Binding", {0, 0, 0});
    TextLabel* label = MakeWidget<TextLabel>("Name", setup->gameObject(), {}, 200, 40);
    // Devices report during the frame's input poll.
    int pressButton = -1;
    float stickY = 0;
    // The hook holds references to the two locals above, so frames may run only while they are
    // alive. It presses a button but does not release one, and it writes the axis every frame, so
    // 0 means a stick at rest.
    Engine::Get().AddHook(EnginePhase::PollInput, [&] {
        if (pressButton >= 0) Input::SetJoystickButton(pressButton, true);
        Input::SetAxis("Vertical", stickY);
    });

    Tap(0, 0);
    EXPECT_EQ(label->text(), "Waiting");
    EXPECT_TRUE(setup->isWaiting);
    // Idle frames with the axis at 0 must not be taken for an input.
    Frames(2);
    EXPECT_TRUE(setup->isWaiting) << "nothing pressed: keeps waiting";
    pressButton = 3;
    Frames(1);
    EXPECT_EQ(setup->inputName, "JoystickButton3");
    EXPECT_EQ(label->text(), "Button3");
    EXPECT_FALSE(setup->isWaiting);

    // Still over it after the click: a new click waits only once the pointer left.
    Tap(0, 0);
    EXPECT_EQ(label->text(), "Button3");
    pressButton = -1;
    // Released by hand, after pressButton is reset to -1; otherwise the hook would press it again
    // on the next frame.
    Input::SetJoystickButton(3, false);
    // The pointer first hovers over the button, which sits at the centre, then moves to the
    // corner. A frame after each event lets the leave follow a real enter, and leaving clears the
    // clicked flag.
    TouchRouter::QueueEvent({TouchRouter::kMouseId, Phase::Hover, {960, 540}, true});
    Frames(1);
    TouchRouter::QueueEvent({TouchRouter::kMouseId, Phase::Hover, {10, 10}, true});
    Frames(1);
    EXPECT_FALSE(setup->clicked);
    EXPECT_EQ(label->text(), "Button3");

    Tap(0, 0);
    EXPECT_TRUE(setup->isWaiting);
    // The axis is polled as "Vertical" but captured as "Y Axis". That name contains no "Joystick",
    // so the label shows it unchanged.
    stickY = 0.5f;
    Frames(1);
    EXPECT_EQ(setup->inputName, "Y Axis");
    EXPECT_EQ(label->text(), "Y Axis");
    EXPECT_FALSE(setup->isWaiting);

    // One pass like a plain replace: text joined by a removal stays.
    EXPECT_EQ(GamepadButtonSetup::ToInputName("JoystickButton12"), "Button12");
    // Removing the inner "Joystick" joins "Joy" and "stick" into a new one; repeating the removal
    // until nothing matched would leave an empty name.
    EXPECT_EQ(GamepadButtonSetup::ToInputName("JoyJoystickstick"), "Joystick");
}
