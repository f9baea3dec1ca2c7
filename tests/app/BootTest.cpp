#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/foundation/LogCapture.h"

namespace {
// Every run keeps its profile in a directory of the test's own.
RallyOptions Options(const TestDataDirectory& data, std::vector<std::string> args) {
    args.insert(args.begin(), {"--data-dir", data.path().string()});
    return RallyOptions::Parse(args);
}
}  // namespace

// The whole start-up, headless: the opening scene creates the manager and hands over to the menu.
TEST(Boot, OpeningSceneReachesTheMenuHeadless) {
    Engine::Get().ResetForTests();
    LogCapture log;
    TestDataDirectory data;
    RallyOptions o = Options(data, {"--headless", "--renderer", "null", "--frames", "20"});
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(RallyApp(o).Run(), 0);
    double secs = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    EXPECT_EQ(log.Count("rally: stopped after 20 frames in scene 'Menu'"), 1);
    // A hang, not a figure: the start-up's own time is measured by the benchmarks, and here the
    // first saves share the disk with the rest of the suite.
    EXPECT_LT(secs, 5.0);
    Engine::Get().ResetForTests();
}

TEST(Boot, UnknownSceneIsRefused) {
    Engine::Get().ResetForTests();
    TestDataDirectory data;
    RallyOptions o = Options(data, {"--headless", "--renderer", "null", "--scene", "NoSuchPlace"});
    EXPECT_EQ(RallyApp(o).Run(), 2);
    Engine::Get().ResetForTests();
}

// A windowed run with no display says so and stops, rather than running on invisibly.
TEST(Boot, WindowedRunWithoutADisplayStopsWithAnError) {
    Engine::Get().ResetForTests();
    for (const char* var : {"DISPLAY", "WAYLAND_DISPLAY", "SDL_VIDEODRIVER"}) unsetenv(var);
    TestDataDirectory data;
    RallyOptions o = Options(data, {"--frames", "3"});
    EXPECT_EQ(RallyApp(o).Run(), 1);
    Engine::Get().ResetForTests();
}

// RALLY_CONTENT_DIR points the game at another content dir: a bad file there stops the start
// with exit code 1 and a line naming file and field; so does a dir without content.
TEST(Boot, BadContentDirExitsWithOneNamingFileAndField) {
    namespace fs = std::filesystem;
    const fs::path base = fs::temp_directory_path() / ("rally_boot_content_" + std::to_string(::getpid()));
    fs::remove_all(base);
    // A copy of the shipped content with one text of one file replaced.
    auto edited = [&](const std::string& name, const std::string& file, const std::string& from, const std::string& to) {
        const fs::path dir = base / name;
        fs::create_directories(base);
        fs::copy(RALLY_CONTENT_DIR, dir, fs::copy_options::recursive);
        std::ifstream in(dir / file);
        std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        EXPECT_NE(text.find(from), std::string::npos) << file;
        if (text.find(from) != std::string::npos) text.replace(text.find(from), from.size(), to);
        std::ofstream(dir / file) << text;
        return dir.string();
    };
    const std::string volume = edited("volume", "settings.json", "\"volume\": 0.6", "\"volume\": 1e400");
    // Arena tracks without the positions their checkpoint moves between: no list, an empty one.
    const std::string positions = R"("arenaCheckpoints": [250, 400, 550, 700, 850, 1000, 1150, 1300, 1450, 1600, 1750, 1900],)";
    const std::string noList = edited("nolist", "tracks/QuarryRing.json", positions, "");
    const std::string emptyList = edited("emptylist", "tracks/FrozenLake.json", positions, R"("arenaCheckpoints": [],)");
    const struct {
        std::string dir, expected;
    } cases[] = {
        {volume, "rally: bad content: settings.json: options.volume: number out of range\n"},
        {(base / "missing").string(), "rally: bad content: layers.json: cannot open"},
        {noList, "rally: bad content: tracks/QuarryRing.json: arenaCheckpoints: an Arena track needs at least one"},
        {emptyList, "rally: bad content: tracks/FrozenLake.json: arenaCheckpoints: an Arena track needs at least one"},
    };
    for (const auto& c : cases) {
        Engine::Get().ResetForTests();
        setenv("RALLY_CONTENT_DIR", c.dir.c_str(), 1);
        TestDataDirectory data;
        RallyOptions o = Options(data, {"--headless", "--renderer", "null", "--frames", "2"});
        testing::internal::CaptureStderr();
        const int code = RallyApp(o).Run();
        const std::string err = testing::internal::GetCapturedStderr();
        unsetenv("RALLY_CONTENT_DIR");
        EXPECT_EQ(code, 1) << c.dir;
        EXPECT_EQ(err.rfind(c.expected, 0), 0u) << err;
    }
    fs::remove_all(base);
    Engine::Get().ResetForTests();
}
