// Pausing a race of the real program through `tap NAME`: the pause panel, the in-race options
// with a control scheme chosen, back, continue and the tap to play. The race clock stands
// still while paused, each panel shows only when it should, and the chosen scheme is saved.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/save/SaveStore.h"
#include "foundation/UserOptions.h"
#include "profile/UserBase.h"
#include "tests/app/PlayRun.h"
#include "tests/support/FileText.h"

namespace {
namespace fs = std::filesystem;

// The pause sequence at whole seconds of the script's clock.
std::string PauseScript(int pauseAt) {
    const struct {
        int after;
        const char* name;
    } taps[] = {{0, "PauseButton"},        {1, "PauseOptions"},   {2, "OptionsTabSound"}, {3, "OptionsTabControls"},
                {4, "Control_Manual"},     {5, "OptionsBack"},    {6, "PauseContinue"},   {7, "TapToPlay"}};
    std::string s = "0 key_down Up\n";
    for (const auto& t : taps) s += std::to_string(pauseAt + t.after) + " tap " + t.name + "\n";
    return s;
}

Control SavedControl(const fs::path& data) {
    SaveStore store(data);
    UserOptions options;
    EXPECT_TRUE(store.Load(UserBase::kOptionsKey, options).ok());
    return options.ctrl;
}

// "M:SS.mmm" of the HUD's time label in seconds.
float ClockSeconds(const std::string& text) {
    const size_t colon = text.find(':');
    return std::stof(text.substr(0, colon)) * 60 + std::stof(text.substr(colon + 1));
}

class PauseRace : public ::testing::Test {
protected:
    void SetUp() override { run_.Open("rally_pause_"); }
    void TearDown() override { run_.Close(HasFailure()); }
    PlayRun run_;
};
}  // namespace

// A whole race paused for eight seconds of the script mid-way ends in the lap time of the same
// race unpaused; the taps that find their panel closed say so, the others all land.
TEST_F(PauseRace, PausedRaceKeepsItsLapTimeAndSavesTheChosenControl) {
    std::string script = PauseScript(20);
    // Taps on panels that are not showing at that moment.
    script += "21 tap PauseButton\n21 tap TapToPlay\n29 tap PauseOptions\n31 tap TapToPlay\n";
    std::vector<std::string> warnings;
    const Log::Sink previous = Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level != LogLevel::Info && (text.find("tap '") != std::string::npos || text.find("no active widget") != std::string::npos))
            warnings.push_back(text);
    });
    nlohmann::json paused, plain;
    const int pausedCode = run_.Race("career:Clubman/Clubman1", script, paused, run_.dir / "paused");
    const std::string pausedText = run_.reportText;
    const int plainCode = run_.Race("career:Clubman/Clubman1", "0 key_down Up\n", plain, run_.dir / "plain");
    Log::SetSink(previous);
    ASSERT_EQ(pausedCode, 0);
    ASSERT_EQ(plainCode, 0);
    ASSERT_TRUE(paused.is_object()) << pausedText;
    ASSERT_TRUE(plain.is_object()) << run_.reportText;
    EXPECT_EQ(paused["completed"], true) << pausedText;
    EXPECT_NEAR(paused["lapTime"].get<float>(), plain["lapTime"].get<float>(), 0.5f)
        << "the race clock ran during the pause";

    std::set<std::string> missed;
    for (const std::string& w : warnings) {
        EXPECT_EQ(w.find("covered"), std::string::npos) << w;
        for (const char* name : {"PauseButton", "TapToPlay", "PauseOptions", "PauseContinue", "OptionsBack",
                                 "OptionsTabSound", "OptionsTabControls", "Control_Manual"})
            if (w.find(std::string("'") + name + "'") != std::string::npos && w.find("no active widget") != std::string::npos)
                missed.insert(w.substr(w.find(':', w.find("input.script")) + 1, 3) + name);
    }
    EXPECT_EQ(missed, (std::set<std::string>{"10:PauseButton", "11:TapToPlay", "12:PauseOptions", "13:TapToPlay"}))
        << "script lines of the taps that found nothing";
    EXPECT_EQ(SavedControl(run_.dir / "paused"), Control::Manual);
    EXPECT_EQ(SavedControl(run_.dir / "plain"), Control::SemiAuto);
}

// The same sequence drawn at 1280x720 with a UI dump every half second of the script (half-way
// between taps): which panel shows and the HUD's race time while paused.
TEST_F(PauseRace, UiDumpsShowEachPanelInTurnWhileTheClockStands) {
    nlohmann::json report;
    const fs::path shot = run_.dir / "s.png", dump = run_.dir / "ui.json";
    // Cut short after the pause, the run ends before game over and writes no report: its exit
    // code says so; the dumps are what this test reads.
    run_.Race("career:Clubman/Clubman1", PauseScript(7), report, run_.dir / "profile",
              {"--renderer", "gl", "--fixed-dt", "0.02", "--frames", "750", "--screenshot", shot.string(),
               "--screenshot-every", "25", "--ui-dump", dump.string()});
    auto at = [&](int frame) {
        char n[16];
        std::snprintf(n, sizeof n, "_%06d", frame);
        const auto j = nlohmann::json::parse(ReadFileText(run_.dir / (std::string("ui") + n + ".json")), nullptr, false);
        std::map<std::string, nlohmann::json> widgets;
        if (j.is_object())
            for (const auto& w : j["widgets"]) widgets.emplace(w["name"].get<std::string>(), w);
        return widgets;
    };
    // Frame 25 * k is k / 2 seconds into the script.
    const struct {
        int frame;
        std::vector<std::string> shown, hidden;
    } rows[] = {
        {325, {"PauseButton", "TotalTime"}, {"PauseContinue", "TapToPlay", "OptionsBack"}},
        {375, {"PauseContinue", "PauseOptions", "PauseRestart", "PauseExit"}, {"PauseButton", "OptionsBack"}},
        {425, {"OptionsTabControls", "OptionsTabSound", "Control_SemiAuto", "OptionsBack"}, {"PauseContinue"}},
        {475, {"OptionsBack"}, {"Control_SemiAuto", "PauseContinue"}},
        {525, {"Control_Manual", "Control_TiltAuto"}, {"PauseContinue"}},
        {575, {"Control_Manual", "OptionsBack"}, {"PauseContinue"}},
        {625, {"PauseContinue"}, {"OptionsBack", "TapToPlay"}},
        {675, {"TapToPlay", "PauseButton", "TotalTime"}, {"PauseContinue"}},
        {725, {"PauseButton", "TotalTime"}, {"TapToPlay", "PauseContinue"}},
    };
    std::map<int, std::map<std::string, nlohmann::json>> dumps;
    for (const auto& r : rows) {
        dumps[r.frame] = at(r.frame);
        const auto& w = dumps[r.frame];
        ASSERT_FALSE(w.empty()) << "no dump at frame " << r.frame;
        for (const std::string& n : r.shown) EXPECT_TRUE(w.count(n)) << n << " at frame " << r.frame;
        for (const std::string& n : r.hidden) EXPECT_FALSE(w.count(n)) << n << " at frame " << r.frame;
    }
    // The tabs and schemes in use show as taken (they take no clicks).
    EXPECT_EQ(dumps[425]["OptionsTabControls"]["enabled"], false);
    EXPECT_EQ(dumps[425]["Control_SemiAuto"]["enabled"], false);
    EXPECT_EQ(dumps[575]["Control_Manual"]["enabled"], false);
    EXPECT_EQ(dumps[575]["Control_SemiAuto"]["enabled"], true);
    // From half a second before the pause to half a second after the tap-to-play shows, the
    // race time moved by that half second and the few frames before each freeze.
    const float before = ClockSeconds(dumps[325]["TotalTime"]["text"]);
    const float paused = ClockSeconds(dumps[675]["TotalTime"]["text"]);
    EXPECT_GT(paused - before, 0.4f);
    EXPECT_LT(paused - before, 0.75f) << "the race clock ran while paused";
    const float resumed = ClockSeconds(dumps[725]["TotalTime"]["text"]);
    EXPECT_GT(resumed - paused, 0.4f) << "the race runs again after the tap";
    EXPECT_EQ(SavedControl(run_.dir / "profile"), Control::Manual);
}

// Restart and exit on the pause panel leave the frozen race: the restart races the track again
// to its end (its report is written), the exit lands on the main menu.
TEST_F(PauseRace, RestartAndExitLeaveThePausedRace) {
    const struct {
        const char* button;
        bool raced;
        const char* landsOn;
    } cases[] = {{"PauseRestart", true, "EXIT"}, {"PauseExit", false, "PlayButton"}};
    for (const auto& c : cases) {
        const std::string script = std::string("0 key_down Up\n20 tap PauseButton\n22 tap ") + c.button + "\n";
        const fs::path dump = run_.dir / (std::string(c.button) + ".json");
        nlohmann::json report;
        run_.Race("career:Clubman/Clubman1", script, report, run_.dir / c.button, {"--ui-dump", dump.string()});
        EXPECT_EQ(report.is_object(), c.raced) << c.button << "\n" << run_.reportText;
        if (c.raced) EXPECT_EQ(report["completed"], true) << run_.reportText;
        const auto ui = nlohmann::json::parse(ReadFileText(dump), nullptr, false);
        ASSERT_TRUE(ui.is_object()) << c.button;
        std::set<std::string> names;
        for (const auto& w : ui["widgets"]) names.insert(w["name"].get<std::string>());
        EXPECT_TRUE(names.count(c.landsOn)) << c.button << " did not land on " << c.landsOn;
        EXPECT_FALSE(names.count("PauseContinue")) << c.button << " left the pause panel up";
    }
}
