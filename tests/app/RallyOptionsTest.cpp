/*
 * Hands argument lists straight to RallyOptions::Parse and checks either the fields it fills or
 * that it throws UsageError. No race or window is started; only the last test touches the disk,
 * because telling whether two paths are one file needs real files. Most rules concern
 * combinations, so an option accepted in one list can be refused in another.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "app/RallyOptions.h"

TEST(RallyOptions, ParsesAndValidates) {
    RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--frames", "10", "--fixed-dt", "0.02",
                                          "--seed", "7", "--scene", "ForestCircuit", "--drive", "--vehicle", "x", "--size",
                                          "960x720"});
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.renderer, "null");
    EXPECT_EQ(o.frames, 10);
    EXPECT_DOUBLE_EQ(o.fixedDt, 0.02);
    EXPECT_EQ(o.seed, 7u);
    EXPECT_TRUE(o.drive);
    EXPECT_EQ(o.width, 960);
    EXPECT_EQ(o.height, 720);

    // Some of these values are fine in themselves and fail for want of a companion: --fixed-dt
    // 0.02 passes above beside --headless, but not alone. Numbers must use up their whole text, so
    // "1x" is no 1, and an option's name is not taken as the value of the option before it, as in
    // --scene --headless.
    const std::vector<std::vector<std::string>> bad = {
        {"--bogus"},
        {"--size", "960"},
        {"--size", "960x"},
        {"--size", "10x10"},
        {"--frames"},
        {"--frames", "-1"},
        {"--frames", "1x"},
        {"--renderer", "vulkan"},
        {"--fixed-dt", "0"},
        {"--fixed-dt", "2"},
        {"--server", "ftp://x"},
        {"--server", "http://games.example"},  // the clear only to this machine
        {"--screenshot-every", "5"},
        {"--renderer", "null", "--screenshot", "a.png"},
        {"--flythrough"},
        {"--drive"},
        {"--vehicle", "x"},
        {"--scene", "--headless"},
        {"--fixed-dt", "0.02"},
        {"--frames", "0", "--screenshot", "a.png"},
    };
    for (const auto& args : bad) EXPECT_THROW(RallyOptions::Parse(args), UsageError) << args[0];
}

TEST(RallyOptions, PlayTakesModeAndTargetAndOwnsTheReport) {
    RallyOptions o = RallyOptions::Parse({"--play", "training:ForestCircuit", "--vehicle", "KovanRook", "--race-report",
                                          "r.json", "--telemetry", "t.jsonl"});
    EXPECT_EQ(o.play, "training:ForestCircuit");
    EXPECT_EQ(o.vehicle, "KovanRook");
    EXPECT_EQ(o.raceReport, "r.json");
    // Both sides of the colon must hold text. A race report is accepted with --play or, as further
    // down, with an input script, and refused with neither.
    const std::vector<std::vector<std::string>> bad = {
        {"--play", "training"},                      // no target
        {"--play", ":ForestCircuit"},                // no mode
        {"--play", "training:"},
        {"--race-report", "r.json"},                 // a report needs a race
        {"--play", "training:A", "--scene", "A"},    // the race loads its own scene
        {"--play", "training:A", "--drive"},
        {"--play", "training:A", "--race-report", "s.txt", "--input-script", "s.txt"},
        {"--ui-dump", "s.txt", "--input-script", "s.txt"},  // the dump would destroy the script
    };
    // The last argument labels a failure here, since the first is --play in nearly every row.
    for (const auto& args : bad) EXPECT_THROW(RallyOptions::Parse(args), UsageError) << args.back();
    // A scripted session through the menus reports the race it starts there.
    const RallyOptions menus = RallyOptions::Parse({"--input-script", "s.txt", "--race-report", "r.json", "--ui-dump", "u.json"});
    EXPECT_EQ(menus.raceReport, "r.json");
    EXPECT_EQ(menus.uiDump, "u.json");
}

// The profile tools run the start-up only: headless, no renderer, nothing that plays or draws.
TEST(RallyOptions, ProfileToolsLoadTheProfileOnly) {
    for (const char* opt : {"--profile", "--reset-profile"}) {
        // Neither --headless nor --renderer is given, so the values checked below are set by Parse
        // itself.
        RallyOptions o = RallyOptions::Parse({opt, "--data-dir", "d"});
        // The std::string makes this compare text; two const char pointers would compare
        // addresses. Each pass also checks that the other tool's flag stays false.
        EXPECT_EQ(o.profile, std::string(opt) == "--profile");
        EXPECT_EQ(o.resetProfile, std::string(opt) == "--reset-profile");
        EXPECT_TRUE(o.headless) << opt;
        EXPECT_EQ(o.renderer, "null") << opt;
        EXPECT_EQ(o.dataDir, "d");
        const std::vector<std::vector<std::string>> bad = {
            {opt, "--play", "training:A"}, {opt, "--scene", "Menu"},        {opt, "--frames", "3"},
            {opt, "--input-script", "s"},  {opt, "--screenshot", "a.png"}, {opt, "--audio-out", "a.wav"},
            {opt, "--ui-dump", "u.json"},
        };
        for (const auto& args : bad) EXPECT_THROW(RallyOptions::Parse(args), UsageError) << opt << " " << args[1];
    }
    EXPECT_THROW(RallyOptions::Parse({"--profile", "--reset-profile"}), UsageError);
    const std::string usage = RallyOptions::Usage();
    // The space after the name keeps a longer option that begins the same way from matching.
    EXPECT_NE(usage.find("--profile "), std::string::npos);
    EXPECT_NE(usage.find("--reset-profile "), std::string::npos);
}

TEST(RallyOptions, SeedTakesTheWholeUnsigned32BitRange) {
    // 2147483648 is one more than a signed 32-bit integer holds, and 4294967295 is the largest
    // unsigned one. The next number, 4294967296, would become seed 0 if it were simply cut to 32
    // bits, so it has to be refused; the long row of nines overflows 64 bits too.
    struct Good { const char* arg; uint32_t seed; } good[] = {{"0", 0u}, {"2147483648", 2147483648u}, {"4294967295", 4294967295u}};
    for (auto g : good) EXPECT_EQ(RallyOptions::Parse({"--seed", g.arg}).seed, g.seed) << g.arg;
    for (const char* bad : {"4294967296", "-1", "99999999999999999999999", "1x", ""})
        EXPECT_THROW(RallyOptions::Parse({"--seed", bad}), UsageError) << bad;
    // One frame is enough for a screenshot, whereas the first test refuses it with --frames 0.
    EXPECT_NO_THROW(RallyOptions::Parse({"--frames", "1", "--screenshot", "a.png"}));
}

// An output that is the input script, under any spelling, is refused; another file is fine.
TEST(RallyOptions, OutputOverTheInputScriptIsRefused) {
    namespace fs = std::filesystem;
    const fs::path dir = fs::temp_directory_path() / ("rally_options_" + std::to_string(::getpid()));
    // The folder "sub" has to exist, because the system resolves "sub/.." only through a real
    // folder.
    fs::create_directories(dir / "sub");
    const std::string script = (dir / "s.txt").string();
    std::ofstream(script) << "1 quit\n";
    // create_symlink fails when the name is taken, so a link left by an earlier run goes first;
    // removing a missing file is no error.
    fs::remove(dir / "link.txt");
    fs::create_symlink(dir / "s.txt", dir / "link.txt");
    // The second and third spellings can be reduced to the first as text, but the link shows its
    // target only when the file system is asked.
    const std::string spellings[] = {script, (dir / "." / "s.txt").string(), (dir / "sub" / ".." / "s.txt").string(),
                                     (dir / "link.txt").string()};
    for (const std::string& out : spellings) {
        EXPECT_THROW(RallyOptions::Parse({"--scene", "Q", "--drive", "--telemetry", out, "--input-script", script}),
                     UsageError) << out;
        EXPECT_THROW(RallyOptions::Parse({"--audio-out", out, "--input-script", script}), UsageError) << out;
        EXPECT_THROW(RallyOptions::Parse({"--screenshot", out, "--input-script", script}), UsageError) << out;
    }
    // A script that does not exist yet is compared by its normalised path.
    const std::string missing = (dir / "none.txt").string();
    EXPECT_THROW(RallyOptions::Parse({"--audio-out", (dir / "sub" / ".." / "none.txt").string(), "--input-script", missing}),
                 UsageError);
    // These outputs lie in the script's own folder and are accepted: what counts is the file, not
    // where it is.
    EXPECT_NO_THROW(RallyOptions::Parse({"--scene", "Q", "--drive", "--telemetry", (dir / "t.jsonl").string(),
                                         "--audio-out", (dir / "a.wav").string(), "--input-script", script}));
    try {
        RallyOptions::Parse({"--audio-out", spellings[1], "--input-script", script});
    } catch (const UsageError& e) {
        // The message quotes the path as it was typed, here with its "/./", and not the normalised
        // form used to compare.
        EXPECT_STREQ(e.what(), ("--audio-out '" + spellings[1] + "' is the input script '" + script +
                                "'; writing it would destroy the script").c_str());
    }
    fs::remove_all(dir);
}
