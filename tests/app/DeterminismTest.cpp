#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "tests/support/FileText.h"

namespace {
}  // namespace

// The same scripted drive twice gives the same run to the last digit: gameplay reads only the
// engine's clock and the seeded random source.
TEST(Determinism, ScriptedDriveReplaysExactly) {
    auto dir = std::filesystem::temp_directory_path() / ("rally_determinism_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "drive.script") << "0.2 key_down Up\n3 key_down Left\n4 key_up Left\n4.5 key_down Space\n"
                                           "5 key_up Space\n7 quit\n";
    std::string runs[2];
    for (int i = 0; i < 2; ++i) {
        Engine::Get().ResetForTests();
        Input::Reset();
        auto tele = dir / ("run" + std::to_string(i) + ".jsonl");
        // Each run starts from a fresh profile of its own, as the first run did.
        RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--seed", "3", "--data-dir",
                                              (dir / ("data" + std::to_string(i))).string(), "--scene",
                                              "QuarryRing", "--drive", "--vehicle", "KovanRook", "--input-script",
                                              (dir / "drive.script").string(), "--telemetry", tele.string()});
        ASSERT_EQ(RallyApp(o).Run(), 0);
        runs[i] = ReadFileText(tele);
    }
    Engine::Get().ResetForTests();
    if (runs[0] == runs[1]) std::filesystem::remove_all(dir);
    EXPECT_GT(runs[0].size(), 10000u) << "the car drove for a while";
    EXPECT_TRUE(runs[0] == runs[1]) << "two runs of the same script differ";
}

// A whole training race through --play, twice with the same script: the same report and the
// same telemetry byte for byte, from the start lights to the end after game over.
TEST(Determinism, WholeRaceReplaysExactly) {
    auto dir = std::filesystem::temp_directory_path() / ("rally_race_determinism_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "race.script") << "0 key_down Up\n12 key_down Space\n12.6 key_up Space\n20 key_down Right\n"
                                          "20.3 key_up Right\n";
    std::string reports[2], telemetry[2];
    for (int i = 0; i < 2; ++i) {
        Engine::Get().ResetForTests();
        Input::Reset();
        auto tele = dir / ("race" + std::to_string(i) + ".jsonl");
        auto report = dir / ("race" + std::to_string(i) + ".json");
        RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--seed", "5", "--data-dir",
                                              (dir / ("data" + std::to_string(i))).string(), "--play", "training:HarbourSprint",
                                              "--input-script", (dir / "race.script").string(), "--race-report",
                                              report.string(), "--telemetry", tele.string(), "--frames", "60000"});
        ASSERT_EQ(RallyApp(o).Run(), 0);
        reports[i] = ReadFileText(report);
        telemetry[i] = ReadFileText(tele);
    }
    Engine::Get().ResetForTests();
    if (reports[0] == reports[1] && telemetry[0] == telemetry[1]) std::filesystem::remove_all(dir);
    EXPECT_NE(reports[0].find("\"mode\": \"training\""), std::string::npos) << reports[0];
    EXPECT_GT(telemetry[0].size(), 100000u) << "the car drove the whole race";
    EXPECT_TRUE(reports[0] == reports[1]) << "two races of the same script report differently";
    EXPECT_TRUE(telemetry[0] == telemetry[1]) << "two races of the same script differ";
}
