// The menu's game-services windows in the real program, headless with no renderer: each run
// taps by name from the main screen into the profile, leaderboards or achievements window (or
// the options' services switch) and dumps the visible widgets at its last frame.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {
// Seconds of the script's clock: the main screen has opened by the first tap, and each window
// has zoomed in two seconds after its tap.
constexpr int kFirstTap = 3;
constexpr int kStep = 2;
// The menus run at 30 frames a second of the script's clock.
constexpr int kMenuFramesPerSecond = 30;

class ServicesWindowsRun : public ::testing::Test {
protected:
    fs::path dir_;

    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("services_windows_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        if (!HasFailure()) fs::remove_all(dir_);
    }

    /// Taps `taps` one after another from the main screen and returns the widgets visible at the
    /// end (name -> text; a repeated name keeps the first), with their count under "#NAME".
    std::map<std::string, std::string> Run(const std::vector<std::string>& taps) {
        std::string script;
        int at = kFirstTap;
        for (const std::string& name : taps) {
            script += std::to_string(at) + " tap " + name + "\n";
            at += kStep;
        }
        const fs::path scriptPath = dir_ / "input.script", dump = dir_ / "ui.json";
        std::ofstream(scriptPath) << script;
        fs::remove(dump);
        Engine::Get().ResetForTests();
        Input::Reset();
        const std::vector<std::string> args = {"--headless", "--renderer", "null", "--seed", "1", "--data-dir",
                                               (dir_ / "profile").string(), "--input-script", scriptPath.string(),
                                               "--ui-dump", dump.string(), "--frames",
                                               std::to_string(at * kMenuFramesPerSecond)};
        EXPECT_EQ(RallyApp(RallyOptions::Parse(args)).Run(), 0);
        std::map<std::string, std::string> widgets;
        const auto j = nlohmann::json::parse(ReadFileText(dump), nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << "no UI dump";
        if (j.is_discarded()) return widgets;
        for (const auto& w : j["widgets"]) {
            const std::string name = w.value("name", "");
            widgets.emplace(name, w.value("text", ""));
            widgets["#" + name] = std::to_string(std::stoi(widgets.count("#" + name) ? widgets["#" + name] : "0") + 1);
        }
        return widgets;
    }
};
}  // namespace

TEST_F(ServicesWindowsRun, EachWindowOpensFromItsButtonWithItsContent) {
    struct Case {
        std::vector<std::string> taps;
        std::vector<std::pair<std::string, std::string>> shown;  // name, text ("" : any)
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        // A new player is a guest: the guest window with its sign-in button.
        {{"ProfileButton"},
         {{"Title", "PROFILE"}, {"Caption", "PLAYING AS GUEST"}, {"SignInButton", ""}, {"AllLeaderboardsButton", ""},
          {"BackButton", ""}},
         {"SignOutButton", "PlayButton"}},
        {{"LeaderboardsButton"},
         {{"Title", "LEADERBOARDS"}, {"LeaderboardDrift", ""}, {"LeaderboardTimeTrial", ""}},
         {"LeaderboardRow_ForestCircuit", "LeaderboardTypesButton"}},
        {{"LeaderboardsButton", "LeaderboardTimeTrial"},
         {{"Title", "TIME TRIAL"}, {"LeaderboardRow_ForestCircuit", ""}, {"LeaderboardRow_HarbourSprint", ""},
          {"Score", "-:--.---"}, {"LeaderboardTypesButton", ""}},
         {"LeaderboardDrift"}},
        {{"AchievementsButton"},
         {{"Title", "ACHIEVEMENTS"}, {"AchievementRow_0", ""}, {"AchievementRow_7", ""}, {"Locked", ""}},
         {"Completed", "PlayButton"}},
        {{"OptionsButton"}, {{"GameServicesSwitch", ""}, {"GameServicesCaption", "GAME SERVICES"}}, {}},
        // Back from a window: the main screen with the three entry buttons.
        {{"AchievementsButton", "BackButton"},
         {{"ProfileButton", ""}, {"LeaderboardsButton", ""}, {"AchievementsButton", ""}},
         {"AchievementRow_0"}},
    };
    for (const Case& c : cases) {
        std::string path;
        for (const std::string& t : c.taps) path += t + " ";
        SCOPED_TRACE(path);
        auto ui = Run(c.taps);
        for (const auto& [name, text] : c.shown) {
            ASSERT_TRUE(ui.count(name)) << name << " is not shown";
            if (!text.empty()) EXPECT_EQ(ui[name], text) << name;
        }
        for (const std::string& name : c.hidden) EXPECT_FALSE(ui.count(name)) << name << " is shown";
    }
}

TEST_F(ServicesWindowsRun, TheTracksOfATypeAreOneRowEachAndTheAchievementsAllShow) {
    auto ui = Run({"LeaderboardsButton", "LeaderboardDrift"});
    EXPECT_EQ(ui["Title"], "DRIFT POINTS");
    EXPECT_EQ(ui["#Score"], "6") << "one row per drift leaderboard of the catalogue";
    EXPECT_EQ(ui["Score"], "0 Hits");
    ui = Run({"AchievementsButton"});
    EXPECT_EQ(ui["#Description"], "8");
    EXPECT_EQ(ui["#Locked"], "8") << "a new player has none";
}
