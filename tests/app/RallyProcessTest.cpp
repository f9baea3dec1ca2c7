#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <thread>

#include "tests/support/FileText.h"

// These tests run the real `rally` program and look at its exit status, its error output and
// the files it writes.
namespace {
namespace fs = std::filesystem;

struct Outcome {
    int exitCode = -1;  // -1 when it did not exit normally
    int signal = 0;     // the signal that killed it, 0 when it exited
    std::string err;
};

class RallyProcess : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("rally_process_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(dir_);
    }

    /// Runs rally with `args` (and a data directory of its own); `during` runs while it does. A
    /// `fileLimit` (bytes) makes writes past that size fail, as on a disk that fills up.
    Outcome Run(std::vector<std::string> args, const std::function<void(pid_t)>& during = {}, rlim_t fileLimit = 0) {
        args.insert(args.begin(), {RALLY_EXE, "--data-dir", (dir_ / "data").string()});
        const fs::path errPath = dir_ / "stderr.txt";
        const pid_t pid = ::fork();
        if (pid == 0) {
            const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(err, 2);
            ::dup2(null, 1);
            if (fileLimit > 0) {
                ::signal(SIGXFSZ, SIG_IGN);  // the write fails with EFBIG instead
                const rlimit limit{fileLimit, fileLimit};
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(RALLY_EXE, argv.data());
            ::_exit(127);
        }
        if (during) during(pid);
        int status = 0;
        ::waitpid(pid, &status, 0);
        Outcome o;
        if (WIFEXITED(status)) o.exitCode = WEXITSTATUS(status);
        if (WIFSIGNALED(status)) o.signal = WTERMSIG(status);
        o.err = ReadFileText(errPath);
        return o;
    }

    fs::path dir_;
};
}  // namespace

// A full disk: every output reports the file that failed and the run fails.
TEST_F(RallyProcess, WriteFailuresAreReportedWithTheFileAndFailTheRun) {
    const std::vector<std::vector<std::string>> cases = {
        {"--headless", "--renderer", "null", "--scene", "QuarryRing", "--drive", "--telemetry", "/dev/full", "--frames",
         "120"},
        {"--headless", "--renderer", "null", "--frames", "30", "--audio-out", "/dev/full"},
        {"--headless", "--renderer", "gl", "--frames", "3", "--screenshot", "/dev/full"},
        {"--headless", "--renderer", "null", "--frames", "3", "--frame-stats", "/dev/full"},
    };
    for (const auto& args : cases) {
        Outcome o = Run(args);
        EXPECT_EQ(o.exitCode, 1) << args[args.size() - 3] << "\n" << o.err;
        EXPECT_NE(o.err.find("rally: cannot write /dev/full: No space left on device"), std::string::npos)
            << args[args.size() - 3] << "\n" << o.err;
    }
}

// The frame times of a run: one per frame, their order statistics consistent.
TEST_F(RallyProcess, FrameStatsCountEveryFrame) {
    const fs::path stats = dir_ / "frames.json";
    Outcome o = Run({"--headless", "--renderer", "null", "--frames", "40", "--frame-stats", stats.string()});
    ASSERT_EQ(o.exitCode, 0) << o.err;
    const nlohmann::json j = nlohmann::json::parse(ReadFileText(stats));
    EXPECT_EQ(j["frames"], 40);
    EXPECT_GT(j["median_ms"].get<double>(), 0.0);
    EXPECT_LE(j["median_ms"].get<double>(), j["p99_ms"].get<double>());
    EXPECT_LE(j["p99_ms"].get<double>(), j["max_ms"].get<double>());
}

// The disk fills up while the WAV is recorded: the run fails, and the header never claims
// more samples than the file holds.
TEST_F(RallyProcess, WavThatHitsAFullDiskFailsWithAnHonestHeader) {
    const fs::path wav = dir_ / "mix.wav";
    Outcome o = Run({"--headless", "--renderer", "null", "--frames", "120", "--audio-out", wav.string()}, {}, 24 * 1024);
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("rally: cannot write " + wav.string() + ": File too large"), std::string::npos) << o.err;
    const std::string bytes = ReadFileText(wav);
    ASSERT_GE(bytes.size(), 44u);
    auto u32 = [&](size_t at) {
        uint32_t v = 0;
        for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
        return v;
    };
    EXPECT_LE(u32(40), bytes.size() - 44) << "data size in the header";
    EXPECT_LE(u32(4), bytes.size() - 8) << "RIFF size in the header";
}

// SIGTERM ends the run at the end of a frame: the telemetry's last line is whole.
TEST_F(RallyProcess, SigtermStopsCleanlyWithWholeTelemetryLines) {
    for (const char* renderer : {"null", "gl"}) {
        const fs::path tele = dir_ / (std::string(renderer) + ".jsonl");
        Outcome o = Run({"--headless", "--renderer", renderer, "--scene", "QuarryRing", "--drive", "--telemetry",
                         tele.string()},
                        [&](pid_t pid) {
                            // Past several stdio buffers, so an abrupt end would cut a line.
                            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
                            std::error_code ec;
                            while (std::chrono::steady_clock::now() < deadline &&
                                   !(fs::exists(tele, ec) && fs::file_size(tele, ec) > 20000))
                                std::this_thread::sleep_for(std::chrono::milliseconds(10));
                            ::kill(pid, SIGTERM);
                        });
        EXPECT_EQ(o.signal, 0) << renderer << ": killed by the signal instead of stopping";
        EXPECT_EQ(o.exitCode, 128 + SIGTERM) << renderer << "\n" << o.err;
        const std::string text = ReadFileText(tele);
        ASSERT_GT(text.size(), 20000u) << renderer;
        EXPECT_EQ(text.back(), '\n') << renderer;
        std::istringstream lines(text);
        int n = 0;
        for (std::string line; std::getline(lines, line); ++n)
            EXPECT_TRUE(nlohmann::json::accept(line)) << renderer << " line " << n + 1 << ": " << line;
    }
}

// Scripts that are not a list of events are refused before the run, naming the file.
TEST_F(RallyProcess, BadInputScriptsAreRefused) {
    const fs::path nul = dir_ / "nul.txt";
    std::ofstream(nul, std::ios::binary) << std::string("0.5 key_down Up\n1 key_down Up\0x\n", 32);
    struct Case {
        std::string script, message;
    } cases[] = {
        {dir_.string(), dir_.string() + ":0: not a regular file"},
        {nul.string(), nul.string() + ":2: NUL byte in the line"},
    };
    for (const auto& c : cases) {
        Outcome o = Run({"--headless", "--renderer", "null", "--frames", "5", "--input-script", c.script});
        EXPECT_EQ(o.exitCode, 1) << c.script << "\n" << o.err;
        EXPECT_NE(o.err.find("rally: bad input script: " + c.message), std::string::npos) << o.err;
    }
}

// A flythrough that cannot fly (the menu has no main camera nor a route) fails the run.
TEST_F(RallyProcess, FlythroughWithoutCameraOrRouteFails) {
    Outcome o = Run({"--headless", "--renderer", "null", "--frames", "30", "--scene", "Menu", "--flythrough"});
    EXPECT_EQ(o.exitCode, 1) << o.err;
    EXPECT_NE(o.err.find("rally: --flythrough: the scene has no "), std::string::npos) << o.err;
}

// A race that cannot be played is refused with the choices that can (exit 2), before any race.
TEST_F(RallyProcess, BadPlayRequestsAreRefusedWithTheValidChoices) {
    const std::string tracks = "training:ForestCircuit, training:CanyonRoute, training:GlacierPass, training:HarbourSprint";
    std::string clubman;
    for (int i = 1; i <= 5; ++i) clubman += (i > 1 ? ", " : "") + std::string("career:Clubman/Clubman") + std::to_string(i);
    struct Case {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--play", "training:QuarryRing"}, "rally: --play: training has no track 'QuarryRing'; valid: " + tracks},
        {{"--play", "training:forestcircuit"}, "valid: " + tracks},  // names are exact
        {{"--play", "drag:ForestCircuit"}, "rally: --play: no mode 'drag'; valid modes: training, arena, career, licence"},
        {{"--play", "arena:ForestCircuit"}, "rally: --play: arena has no track 'ForestCircuit'; valid: arena:QuarryRing, arena:FrozenLake"},
        {{"--play", "career:S1/E1"},
         "rally: --play: career has no season 'S1'; valid seasons: Clubman, Heritage, Allroad, Masters (as career:SEASON/EVENT)"},
        {{"--play", "career:Clubman"}, "rally: --play: career season Clubman has no event ''; valid: " + clubman},
        {{"--play", "career:Clubman/Heritage1"}, "rally: --play: career season Clubman has no event 'Heritage1'; valid: " + clubman},
        {{"--play", "career:Clubman/Clubman2", "--vehicle", "ArvenaBastion"},
         "rally: --vehicle: season Clubman races Rally2WD cars; valid: VireoLark, KovanRook"},
        {{"--play", "career:Clubman/Clubman2", "--vehicle", "NoSuchCar"}, "rally: --vehicle: no vehicle 'NoSuchCar'; valid: VireoLark, "},
        {{"--play", "licence:Rally2WD/1", "--vehicle", "KovanRook"}, "rally: --vehicle: a licence course drives the course's own car"},
        {{"--play", "licence:Rally9/1"}, "rally: --play: no licence for class 'Rally9'; valid: licence:Rally2WD/1, licence:Rally2WD/2, "},
        {{"--play", "licence:Rally2WD/99"}, "rally: --play: licence B has no course '99'; valid: licence:Rally2WD/1, "},
        {{"--play", "training:ForestCircuit", "--vehicle", "NoSuchCar"}, "rally: --vehicle: no vehicle 'NoSuchCar'; valid: VireoLark, "},
        {{"--play", "training"}, "rally: --play needs MODE:WHAT"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = {"--headless", "--renderer", "null", "--frames", "600"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Outcome o = Run(args);
        EXPECT_EQ(o.exitCode, 2) << c.args[1] << "\n" << o.err;
        EXPECT_NE(o.err.find(c.message), std::string::npos) << c.args[1] << "\n" << o.err;
    }
}

// The race report is written at game over, whole or not at all: a report that cannot be
// written fails the run with the file and the reason, and leaves no partial file behind.
TEST_F(RallyProcess, RaceReportThatCannotBeWrittenFailsTheRun) {
    const fs::path missing = dir_ / "no_such_dir" / "report.json";
    struct Case {
        std::string path, reason;
    } cases[] = {{missing.string(), "No such file or directory"}, {"/dev/full", "No space left on device"}};
    for (const auto& c : cases) {
        Outcome o = Run({"--headless", "--renderer", "null", "--play", "training:HarbourSprint", "--race-report", c.path,
                         "--frames", "60000"});
        EXPECT_EQ(o.exitCode, 1) << c.path << "\n" << o.err;
        EXPECT_NE(o.err.find("rally: cannot write " + c.path + ": " + c.reason), std::string::npos) << o.err;
    }
    EXPECT_FALSE(fs::exists(missing.parent_path()));
    EXPECT_TRUE(fs::is_character_file("/dev/full"));
}
