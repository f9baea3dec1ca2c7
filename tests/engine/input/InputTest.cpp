/*
 * Exercises the input layer from three sides: timed scripts, translated SDL events, and direct
 * calls that set keys, axes and touches. All three end up in the same shared state, which the
 * tests read back through key, axis and touch queries. Press and release edges hold for a single
 * frame, so beginning a new frame, by an engine step or by hand, is what separates one reading
 * from the next. SDL events are filled in as plain structs with no window behind them. The fixture
 * resets the shared state before and after a test.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptSource.h"
#include "tests/engine/core/EngineFixture.h"

namespace {
class InputTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Input::Reset();
        // Pixel positions depend on this size: y in scripts and SDL events counts from the top, in
        // Input from the bottom, so y becomes 720 - y.
        Input::SetScreenSize(1280, 720);
        Input::Install();
        InputScriptSource::tapHandler = nullptr;
    }
    void TearDown() override {
        // The handler may refer to locals of the test that set it, so it must not outlive that
        // test.
        InputScriptSource::tapHandler = nullptr;
        Input::Reset();
        EngineFixture::TearDown();
    }
    std::string WriteScript(const std::string& text) {
        // Process id and test name keep test processes that run at once from writing to the same
        // file.
        auto path = std::filesystem::temp_directory_path() /
                    ("rally_input_" + std::to_string(::getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        // The temporary stream closes at the end of this statement, so the text is written out
        // before the path is used.
        std::ofstream(path) << text;
        files_.push_back(path);
        return path.string();
    }
    ~InputTest() override {
        for (auto& f : files_) std::filesystem::remove(f);
    }
    std::vector<std::filesystem::path> files_;
};

SDL_Event KeyEvent(SDL_Keycode key, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}
}  // namespace

TEST_F(InputTest, ScriptDrivesTheInputStateFrameByFrame) {
    // 50 frames a second: frame k (from 1) starts at (k - 1) * 0.02 s.
    const std::string path = WriteScript(
        "# steering test\n"
        "0.00 key_down Left\n"
        "0.04 key_up Left\n"
        "0.04 button_down 3\n"
        "0.06 button_up 3\n"
        "0.06 axis Vertical 0.5\n"
        "0.08 touch_down 1 100 200\n"
        "0.10 touch_move 1 110 190\n"
        "0.12 touch_up 1\n"
        "0.12 tilt 0.3 0 -0.95\n"
        "0.14 key_down Left Shift\n"
        "0.20 quit\n");
    auto source = std::make_shared<InputScriptSource>(InputScript::Load(path));
    InputScriptSource::Install(source);

    Frames(1);  // t = 0.00
    EXPECT_TRUE(Input::GetKeyDown("Left"));
    EXPECT_TRUE(Input::GetKey("left")) << "names compare without case";
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), -1.0f);
    Frames(1);  // 0.02
    EXPECT_FALSE(Input::GetKeyDown("Left"));
    EXPECT_TRUE(Input::GetKey("Left"));
    // A frame's ramp step is 3 * 0.02 = 0.06. One step fits between 0 and -0.1, two would not.
    EXPECT_LT(Input::GetAxis("Horizontal"), 0.0f);
    EXPECT_GT(Input::GetAxis("Horizontal"), -0.1f) << "the smoothed axis ramps at 3 per second";
    Frames(1);  // 0.04
    EXPECT_TRUE(Input::GetKeyUp("Left"));
    EXPECT_FALSE(Input::GetKey("Left"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 0.0f);
    EXPECT_TRUE(Input::GetKeyDown("JoystickButton3"));
    Frames(1);  // 0.06
    EXPECT_TRUE(Input::GetKeyUp("JoystickButton3"));
    EXPECT_FLOAT_EQ(Input::GetAxis("Vertical"), 0.5f);
    // The raw reading keeps just the sign, so 0.5 turns into 1.
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    Frames(1);  // 0.08
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 720 - 200}));
    Frames(1);  // 0.10
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // y went from 200 to 190 measured from the top, which is 10 upwards.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, (Vector2{10, 10}));
    Frames(1);  // 0.12
    // A finished touch stays listed for the frame that reports its end; in the next frame it is
    // gone.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_EQ(Input::acceleration(), (Vector3{0.3f, 0, -0.95f}));
    EXPECT_EQ(Input::gyro().gravity, (Vector3{0.3f, 0, -0.95f}));
    Frames(1);  // 0.14
    EXPECT_EQ(Input::touchCount(), 0);
    // A key name is the rest of the line, so it may hold a space.
    EXPECT_TRUE(Input::GetKeyDown("Left Shift"));
    EXPECT_FALSE(source->finished());
    // 20 is the upper limit; quit ends the run sooner. Frame 8 was at 0.14, so frames 9, 10 and 11
    // follow.
    Engine::Get().Run(20);
    EXPECT_TRUE(source->finished());
    EXPECT_TRUE(Engine::Get().quitRequested());
    EXPECT_EQ(Time::frameCount(), 11) << "quit stops the loop after the frame at 0.20 s";
}

TEST_F(InputTest, MalformedScriptLinesAreRefusedWithFileLineAndReason) {
    struct Case {
        const char* text;
        int line;
        const char* reason;
    } cases[] = {
        {"0 key_down Left\nabc key_up Left\n", 2, "bad time 'abc'"},
        {"-1 quit\n", 1, "bad time '-1'"},
        {"0.5\n", 1, "missing action"},
        {"0 jump\n", 1, "unknown action 'jump'"},
        {"0 key_down NoSuchKey\n", 1, "unknown key name 'NoSuchKey'"},
        {"0 key_up\n", 1, "takes a key name"},
        {"0 axis Horizontal\n", 1, "takes an axis name and a value"},
        {"0 axis Horizontal 2\n", 1, "outside -1..1"},
        {"0 axis Horizontal nan\n", 1, "bad axis value"},
        {"0 button_down 20\n", 1, "outside 0..19"},
        {"0 button_up x\n", 1, "bad button number 'x'"},
        {"\n# c\n0 touch_down 1 10\n", 3, "takes a touch id and X Y"},
        {"0 touch_move -2 1 1\n", 1, "negative"},
        {"0 tilt 0 0\n", 1, "X Y Z"},
        {"0 tap\n", 1, "takes an object name"},
        {"0 quit now\n", 1, "takes no arguments"},
    };
    for (const Case& c : cases) {
        try {
            InputScript::Parse(c.text, "drive.txt");
            ADD_FAILURE() << "accepted: " << c.text;
        } catch (const InputScriptError& e) {
            EXPECT_EQ(e.file(), "drive.txt");
            EXPECT_EQ(e.line(), c.line) << c.text;
            EXPECT_NE(std::string(e.what()).find(c.reason), std::string::npos) << e.what();
            // rfind limited to position 0 is a starts-with test: the message opens with file, line
            // and a colon.
            EXPECT_EQ(std::string(e.what()).rfind("drive.txt:" + std::to_string(c.line) + ": ", 0), 0u) << e.what();
        }
    }
    EXPECT_THROW(InputScript::Load("/nonexistent/dir/script.txt"), InputScriptError);
    // Equal times keep file order; comments, blank lines and CRLF endings are fine.
    InputScript s = InputScript::Parse("1 key_up A\r\n\r\n0.5 key_down A\r\n1 quit", "ok.txt");
    ASSERT_EQ(s.events().size(), 3u);
    // Events are sorted by time, so the key_down at 0.5 comes ahead of the key_up written before
    // it.
    EXPECT_EQ(s.events()[0].action, InputScript::Action::KeyDown);
    EXPECT_EQ(s.events()[1].action, InputScript::Action::KeyUp);
    EXPECT_EQ(s.events()[2].line, 4);
}

TEST_F(InputTest, TapGoesThroughTheUiHookAndReportsMissingWidgets) {
    std::vector<std::string> taps, warnings;
    // The return value says whether a widget of that name took the tap; false leads to the warning
    // checked below.
    InputScriptSource::tapHandler = [&](const std::string& n) {
        taps.push_back(n);
        return n == "GoButton";
    };
    Log::SetSink([&](LogLevel l, const std::string& s) {
        if (l != LogLevel::Info) warnings.push_back(s);
    });
    InputScriptSource src(InputScript::Parse("0 tap GoButton\n0 tap Missing One\n", "t.txt"));
    // Both events are due at time 0 and both count, even the one that finds no widget.
    EXPECT_EQ(src.Apply(0.0), 2);
    Log::SetSink(nullptr);
    EXPECT_EQ(taps, (std::vector<std::string>{"GoButton", "Missing One"}));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("t.txt:2"), std::string::npos);
}

TEST_F(InputTest, SdlEventsTranslateWithoutSdlRunning) {
    Input::BeginFrame(0.02f);
    Input::ProcessEvent(KeyEvent(SDLK_d, true));
    EXPECT_TRUE(Input::GetKeyDown("D"));
    EXPECT_EQ(Input::GetAxisRaw("Horizontal"), 1.0f);
    SDL_Event repeat = KeyEvent(SDLK_d, true);
    repeat.key.repeat = 1;
    // Ends the frame of the first press; without it the key would still read as just pressed.
    Input::BeginFrame(0.02f);
    Input::ProcessEvent(repeat);
    EXPECT_FALSE(Input::GetKeyDown("D")) << "key repeats are not presses";

    SDL_Event m{};
    m.type = SDL_MOUSEBUTTONDOWN;
    m.button.button = SDL_BUTTON_LEFT;
    m.button.x = 40;
    m.button.y = 20;
    Input::ProcessEvent(m);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0) << "the mouse is touch 0";
    EXPECT_EQ(Input::GetTouch(0).position, (Vector2{40, 700}));

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 777;
    // Finger positions are fractions of the screen from the top left: 0.5 * 1280 = 640 and 720 -
    // 0.25 * 720 = 540.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    Input::ProcessEvent(f);
    ASSERT_EQ(Input::touchCount(), 2);
    // SDL's id 777 is mapped to a small one; 0 is already taken by the mouse.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    EXPECT_EQ(Input::GetTouch(1).position, (Vector2{640, 540}));

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_Y;
    Input::ProcessEvent(pad);
    EXPECT_TRUE(Input::GetKeyDown("JoystickButton3"));
    SDL_Event stick{};
    stick.type = SDL_CONTROLLERAXISMOTION;
    stick.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
    // SDL counts stick y downwards, so the sign is flipped on the way in.
    stick.caxis.value = -32767;  // pushed up
    Input::ProcessEvent(stick);
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 1.0f);
    EXPECT_NEAR(Input::GetAxis("Vertical"), 1.0f, 1e-4f);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // D has been held since the first event; losing focus must release it with a key-up edge and
    // centre the stick.
    Input::ProcessEvent(focus);
    EXPECT_FALSE(Input::GetKey("D"));
    EXPECT_TRUE(Input::GetKeyUp("D"));
    EXPECT_EQ(Input::GetAxisRaw("Vertical"), 0.0f);
}

TEST_F(InputTest, AxisRampsAndSnapsThroughZeroAndTouchTapsLastTwoFrames) {
    Input::SetKey("Right", true);
    for (int i = 0; i < 10; ++i) Input::BeginFrame(0.02f);
    EXPECT_NEAR(Input::GetAxis("Horizontal"), 0.6f, 1e-4f);
    Input::SetKey("Right", false);
    Input::SetKey("A", true);
    Input::BeginFrame(0.02f);
    // Ten steps of 0.06 had built up 0.6; without the snap the value would now be 0.54.
    EXPECT_NEAR(Input::GetAxis("Horizontal"), -0.06f, 1e-4f) << "reversing snaps to zero first";
    EXPECT_NEAR(Input::acceleration().x, -0.06f, 1e-4f) << "simulated tilt follows steering";

    Input::TouchDown(3, {5, 5});
    // Down and up fall in one frame. The end is held over to the next frame, so a reader sees
    // Began first and Ended after it.
    Input::TouchUp(3);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::BeginFrame(0.02f);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    Input::BeginFrame(0.02f);
    EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, EverySpellingOfANameReadsTheSameStateAcrossResets) {
    Input::SetKey("UpArrow", true);
    for (const char* name : {"up", "UP", "Up", "uparrow", "UpArrow"}) EXPECT_TRUE(Input::GetKey(name)) << name;
    EXPECT_TRUE(Input::GetKeyDown("uP"));
    EXPECT_FALSE(Input::GetKey("down"));
    // An unknown name reads as not pressed, whereas the script parser refuses the same name.
    EXPECT_FALSE(Input::GetKey("NoSuchKey"));
    EXPECT_EQ(Input::GetAxisRaw("VERTICAL"), 1.0f) << "the axis reads the key held under another spelling";

    Input::SetAxis("Steer", 0.5f);
    EXPECT_EQ(Input::GetAxis("steer"), 0.5f);
    EXPECT_EQ(Input::GetAxisRaw("STEER"), 1.0f);

    Input::Reset();
    EXPECT_FALSE(Input::GetKey("Up"));
    EXPECT_EQ(Input::GetAxis("Steer"), 0.0f);
    // Names must still resolve after the reset: Esc and escape are two spellings of one key.
    Input::SetKey("Esc", true);
    EXPECT_TRUE(Input::GetKey("escape"));
    EXPECT_TRUE(Input::anyKey());
    Input::BeginFrame(0.02f);
    // The press edge ends with the frame, the hold goes on.
    EXPECT_FALSE(Input::GetKeyDown("ESCAPE"));
    EXPECT_TRUE(Input::GetKey("Escape"));
}

// The window gaining and losing focus reaches every behaviour as an application focus change;
// losing it also lets go of every held key.
struct FocusProbe : Behaviour {
    std::vector<bool> seen;
    void OnApplicationFocus(bool focused) override { seen.push_back(focused); }
};

TEST_F(InputTest, WindowFocusEventsBecomeApplicationFocusChanges) {
    auto* probe = GameObject::Create("probe")->AddComponent<FocusProbe>();
    Frames(1);
    Input::ProcessEvent(KeyEvent(SDLK_d, true));
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Input::ProcessEvent(e);
    e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Input::ProcessEvent(e);
    // No frame has run since the events, so behaviours are told from within ProcessEvent.
    EXPECT_EQ(probe->seen, (std::vector<bool>{false, true}));
    Frames(1);
    EXPECT_FALSE(Input::GetKey("d")) << "focus lost releases the held key";
}
