#pragma once
// Races of the real program run in this process: `rally --play MODE:WHAT` headless with no
// renderer, seed 1, an input script and a race report, in a temporary folder per test.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "tests/support/FileText.h"

class PlayRun {
public:
    std::filesystem::path dir;
    std::string reportText;  // the last race's report as written ("" when none was)

    /// A fresh folder named after the running test.
    void Open(const std::string& prefix) {
        dir = std::filesystem::temp_directory_path() /
              (prefix + std::to_string(::getpid()) + "_" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
    }
    /// Resets the engine; the folder stays for a failed test to be looked at.
    void Close(bool failed) {
        Engine::Get().ResetForTests();
        if (!failed) std::filesystem::remove_all(dir);
    }

    /// One race of `play` on the profile in `data` (fresh when missing) with the script's text;
    /// the exit code, the parsed report in `report` (discarded JSON when none was written).
    int Race(const std::string& play, const std::string& script, nlohmann::json& report,
             const std::filesystem::path& data, const std::vector<std::string>& extra = {}) {
        const std::filesystem::path scriptPath = dir / "input.script";
        const std::filesystem::path reportPath = dir / "report.json";
        std::ofstream(scriptPath) << script;
        std::filesystem::remove(reportPath);
        Engine::Get().ResetForTests();
        Input::Reset();
        std::vector<std::string> args = {"--headless", "--renderer", "null", "--seed", "1", "--data-dir",
                                         data.string(), "--play", play, "--input-script",
                                         scriptPath.string(), "--race-report", reportPath.string(), "--frames",
                                         "60000"};
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = RallyApp(RallyOptions::Parse(args)).Run();
        reportText = std::filesystem::exists(reportPath) ? ReadFileText(reportPath) : "";
        report = nlohmann::json::parse(reportText, nullptr, false);
        return code;
    }
};
