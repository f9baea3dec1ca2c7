#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

/// The rally program's command line.
struct RallyOptions {
    bool headless = false;
    std::string renderer = "gl";  // "gl" or "null"
    int frames = -1;              // -1: until closed
    double fixedDt = 0;           // seconds per headless frame; 0 follows the frame rate
    std::string inputScript;
    std::string screenshot;
    int screenshotEvery = 0;
    int width = 1280;  // window or offscreen frame size in pixels
    int height = 720;
    std::string dataDir;
    std::string scene;
    std::string server;
    std::optional<uint32_t> seed;
    bool flythrough = false;
    std::string audioOut;
    bool drive = false;
    std::string vehicle;
    std::string telemetry;
    std::string play;        // MODE:WHAT of a race to play (development entry), empty: none
    std::string raceReport;  // the JSON result file of a --play race
    std::string uiDump;      // the visible widgets as JSON at exit (and with each --screenshot-every frame)
    std::string frameStats;  // the run's frame times (mean, median, p99, max) as JSON at exit
    bool profile = false;       // print the stored profile as JSON after the start-up loading
    bool resetProfile = false;  // reset the stored profile after the start-up loading
    bool help = false;

    /// Parses argv; throws UsageError with the reason for a bad command line.
    static RallyOptions Parse(const std::vector<std::string>& args);
    static const char* Usage();
};

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};
