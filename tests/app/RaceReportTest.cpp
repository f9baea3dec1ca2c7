/*
 * Checks that a report write either puts the complete new text at the path or returns false with a
 * reason. One write over an existing file must succeed; a missing folder and a full device must
 * fail.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/RaceReport.h"

namespace fs = std::filesystem;

// The report replaces the file whole through a temporary file; a failure leaves nothing behind.
TEST(RaceReport, WriteWholeReplacesTheFileOrLeavesItAsItWas) {
    // The process id keeps runs at the same time apart, and a leftover folder is cleared first.
    const fs::path dir = fs::temp_directory_path() / ("rally_report_" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path file = dir / "r.json";
    std::ofstream(file) << "old";
    std::string error;
    ASSERT_TRUE(RaceReport::WriteWhole(file.string(), "{\"a\": 1}\n", error)) << error;
    std::stringstream ss;
    ss << std::ifstream(file).rdbuf();
    EXPECT_EQ(ss.str(), "{\"a\": 1}\n");
    EXPECT_FALSE(fs::exists(dir / "r.json.tmp"));

    // The parent folder is not created on demand.
    EXPECT_FALSE(RaceReport::WriteWhole((dir / "missing" / "r.json").string(), "{}", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(RaceReport::WriteWhole("/dev/full", "{}", error)) << "a full disk fails the write";
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is written in place, never renamed over";
    EXPECT_FALSE(error.empty());
    fs::remove_all(dir);
}
