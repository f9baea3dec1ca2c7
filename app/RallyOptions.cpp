/*
 * Turns the argument list into one RallyOptions value or throws UsageError with the reason. Parse
 * walks the arguments once, storing the values and checking some of them alone with the helpers
 * here, and only then checks how the options combine, so they may come in any order. The first
 * failed check is the one reported. The profile tools overwrite the headless and renderer settings
 * midway through the second part, so the checks below them see the forced values.
 */
#include "app/RallyOptions.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <utility>

#include "services/AnalyticsSettings.h"

namespace {
// std::from_chars takes no leading space or plus sign and stops at the first character it can't
// use, so the end pointer must reach the end of the text: "12x" stops at the x and is refused.
// Empty text and a number too big for int set ec and get the same message.
int ParseInt(const std::string& opt, const std::string& v, int min) {
    int out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec != std::errc() || p != v.data() + v.size()) throw UsageError(opt + " needs a whole number, got '" + v + "'");
    if (out < min) throw UsageError(opt + " must be at least " + std::to_string(min));
    return out;
}

// Parses into 64 bits so that a number just past the 32-bit range can be told from text that is no
// number: 4294967296 gets the range message, while "-1" gets the second one, because from_chars
// reads no minus sign for an unsigned type.
uint32_t ParseSeed(const std::string& opt, const std::string& v) {
    uint64_t out = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), out);
    if (ec == std::errc::result_out_of_range || (ec == std::errc() && p == v.data() + v.size() && out > UINT32_MAX))
        throw UsageError(opt + " must be between 0 and 4294967295, got '" + v + "'");
    if (ec != std::errc() || p != v.data() + v.size())
        throw UsageError(opt + " needs a whole number from 0 to 4294967295, got '" + v + "'");
    return static_cast<uint32_t>(out);
}

// Two spellings of one file: the same inode when both exist, else the same normalised path.
bool SameFile(const std::string& a, const std::string& b) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // Asking the file system also catches links, where two different paths lead to one file. If
    // the query fails, the path comparison below decides instead.
    if (fs::exists(a, ec) && fs::exists(b, ec)) {
        const bool same = fs::equivalent(a, b, ec);
        if (!ec) return same;
    }
    // An output file often doesn't exist yet; weakly_canonical resolves the part of the path that
    // does and normalises the rest. A path that can't be resolved counts as a different file, so
    // the run is not refused for it.
    const fs::path ca = fs::weakly_canonical(a, ec);
    if (ec) return false;
    const fs::path cb = fs::weakly_canonical(b, ec);
    return !ec && ca == cb;
}

double ParseSeconds(const std::string& opt, const std::string& v) {
    size_t used = 0;
    double d = 0;
    try {
        // std::stod ignores trailing text and reports in `used` how much it read: "0.02s" gives 4
        // of 5 characters and is refused below.
        d = std::stod(v, &used);
    } catch (...) {
        used = 0;
    }
    // The empty check is needed because stod throws on empty text, which leaves `used` at 0, equal
    // to the size.
    if (used != v.size() || v.empty()) throw UsageError(opt + " needs a number of seconds, got '" + v + "'");
    // Written as a negated range so that "nan", which stod accepts, fails too: each comparison
    // with it is false.
    if (!(d > 0.0 && d <= 1.0)) throw UsageError(opt + " must be above 0 and at most 1 second");
    return d;
}
}  // namespace

// The text is a string literal, so the caller frees nothing. Its defaults and ranges are written
// by hand; change them together with the field defaults and the checks in Parse.
const char* RallyOptions::Usage() {
    return "usage: rally [options]\n"
           "  --headless              no window (offscreen rendering with --renderer gl)\n"
           "  --renderer gl|null      renderer backend (default gl)\n"
           "  --frames N              stop after N frames\n"
           "  --fixed-dt S            seconds per frame of the headless clock (0 < S <= 1; needs --headless)\n"
           "  --input-script FILE     drive the input from a script of timed events\n"
           "  --screenshot PATH       write the last frame as PNG\n"
           "  --size WxH              window or offscreen frame size in pixels (default 1280x720)\n"
           "  --screenshot-every N    also write every Nth frame (PATH with the frame number)\n"
           "  --data-dir DIR          where saves and the device id live\n"
           "  --scene NAME            start a scene directly (development)\n"
           "  --flythrough            fly the camera along the scene's route (needs --scene)\n"
           "  --drive                 spawn the player's car in the scene (needs --scene)\n"
           "  --play MODE:WHAT        play a race as the menus would set it up: training:TRACK,\n"
           "                          arena:TRACK, career:SEASON/EVENT (ids of career.json) or\n"
           "                          licence:CLASS/COURSE (Rally2WD, GroupB, Crossover, Rally4WD; the\n"
           "                          course number, 1 first); a bad choice lists the valid ones\n"
           "  --race-report FILE      write the race's result as one JSON object at game over (with --play;\n"
           "                          with --input-script, of the first race started from the menus)\n"
           "  --ui-dump FILE          write the visible widgets (name, kind, text, enabled, screen\n"
           "                          rectangle in pixels) as JSON at exit, and with each\n"
           "                          --screenshot-every frame to FILE numbered like the screenshots\n"
           "  --frame-stats FILE      write the wall-clock frame times of the run (frames, mean, median,\n"
           "                          99th percentile and longest, in ms) as JSON at exit\n"
           "  --profile               load the player's profile as the game starts, print every key\n"
           "                          (its state and value) as JSON and exit (headless)\n"
           "  --reset-profile         load the player's profile, reset it and exit (headless; exit 1\n"
           "                          when the reset could not be saved)\n"
           "  --vehicle ID            the car for --drive or --play (this run only; a career race\n"
           "                          takes a car of the season's garage, a licence course its own)\n"
           "  --telemetry FILE        write one JSON line per fixed step while driving\n"
           "  --audio-out FILE        write what the game played to a WAV file\n"
           "  --server URL            the game server's base address (https; http only to this machine)\n"
           "  --seed N                seed of the game's random source (0..4294967295)\n"
           "  --help                  this text\n";
}

// A repeated option overwrites its earlier value. --help only sets a flag, so the rest of the
// command line must still be valid.
RallyOptions RallyOptions::Parse(const std::vector<std::string>& args) {
    RallyOptions o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves `i` onto it, so the loop doesn't read it as an option;
        // call it once per option. Text starting with two dashes counts as a missing value, but a
        // single dash passes: "--frames -5" reaches ParseInt and fails its minimum.
        auto value = [&]() -> const std::string& {
            if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0) throw UsageError(a + " needs a value");
            return args[++i];
        };
        if (a == "--headless") o.headless = true;
        else if (a == "--renderer") {
            o.renderer = value();
            if (o.renderer != "gl" && o.renderer != "null") throw UsageError("--renderer must be gl or null");
        } else if (a == "--frames") o.frames = ParseInt(a, value(), 0);
        else if (a == "--fixed-dt") o.fixedDt = ParseSeconds(a, value());
        else if (a == "--input-script") o.inputScript = value();
        else if (a == "--screenshot") o.screenshot = value();
        else if (a == "--screenshot-every") o.screenshotEvery = ParseInt(a, value(), 1);
        else if (a == "--size") {
            const std::string v = value();
            // Splits at the first x: "1280x720" gives "1280" and "720". In "1280x720x2" the height
            // becomes "720x2", which ParseInt refuses.
            const size_t x = v.find('x');
            if (x == std::string::npos) throw UsageError("--size needs WIDTHxHEIGHT, got '" + v + "'");
            o.width = ParseInt(a + " width", v.substr(0, x), 64);
            o.height = ParseInt(a + " height", v.substr(x + 1), 64);
        }
        else if (a == "--data-dir") o.dataDir = value();
        else if (a == "--scene") o.scene = value();
        else if (a == "--server") {
            o.server = value();
            // The game's requests carry the device id and the progress: encrypted, or in the
            // clear only to this machine.
            if (!AnalyticsSettings::IsAllowedUrl(o.server))
                throw UsageError("--server must be an https:// address (http:// only to 127.0.0.1, ::1 or localhost)");
        } else if (a == "--seed") o.seed = ParseSeed(a, value());
        else if (a == "--flythrough") o.flythrough = true;
        else if (a == "--audio-out") o.audioOut = value();
        else if (a == "--drive") o.drive = true;
        else if (a == "--vehicle") o.vehicle = value();
        else if (a == "--telemetry") o.telemetry = value();
        else if (a == "--play") {
            o.play = value();
            // Only the shape is checked here: a colon with text on both sides. An unknown mode or
            // track passes.
            const size_t colon = o.play.find(':');
            if (colon == std::string::npos || colon == 0 || colon + 1 == o.play.size())
                throw UsageError("--play needs MODE:WHAT (training:TRACK, arena:TRACK, career:SEASON/EVENT, "
                                 "licence:CLASS/COURSE), got '" + o.play + "'");
        } else if (a == "--race-report") o.raceReport = value();
        else if (a == "--ui-dump") o.uiDump = value();
        else if (a == "--frame-stats") o.frameStats = value();
        else if (a == "--profile") o.profile = true;
        else if (a == "--reset-profile") o.resetProfile = true;
        else if (a == "--help" || a == "-h") o.help = true;
        else throw UsageError("unknown option '" + a + "'");
    }
    // Zero means not given, since the option itself accepts nothing below 1.
    if (o.screenshotEvery > 0 && o.screenshot.empty()) throw UsageError("--screenshot-every needs --screenshot PATH");
    if (!o.screenshot.empty() && o.renderer == "null") throw UsageError("--screenshot needs --renderer gl");
    if (o.flythrough && o.scene.empty()) throw UsageError("--flythrough needs --scene NAME");
    if (o.drive && o.scene.empty()) throw UsageError("--drive needs --scene NAME");
    if (o.flythrough && o.drive) throw UsageError("--flythrough and --drive exclude each other");
    const bool play = !o.play.empty();
    if (play && (o.drive || o.flythrough || !o.scene.empty()))
        throw UsageError("--play excludes --scene, --drive and --flythrough (it loads the track itself)");
    if (!o.raceReport.empty() && !play && o.inputScript.empty())
        throw UsageError("--race-report needs --play MODE:WHAT, or an --input-script that starts a race from the menus");
    if (!o.vehicle.empty() && !o.drive && !play) throw UsageError("--vehicle needs --drive or --play");
    if (!o.telemetry.empty() && !o.drive && !play) throw UsageError("--telemetry needs --drive or --play");
    if (o.profile && o.resetProfile) throw UsageError("--profile and --reset-profile exclude each other");
    if (o.profile || o.resetProfile) {
        const char* opt = o.profile ? "--profile" : "--reset-profile";
        // Options missing from this table can still be ruled out by the checks above: --drive and
        // --flythrough need --scene, and --telemetry needs --drive or --play. Frames start at -1,
        // so even --frames 0 counts as given.
        const std::pair<const char*, bool> others[] = {
            {"--play", play}, {"--scene", !o.scene.empty()}, {"--input-script", !o.inputScript.empty()},
            {"--screenshot", !o.screenshot.empty()}, {"--audio-out", !o.audioOut.empty()},
            {"--frames", o.frames >= 0}, {"--ui-dump", !o.uiDump.empty()}};
        for (const auto& [other, given] : others)
            if (given) throw UsageError(std::string(opt) + " only loads the profile; it excludes " + other);
        // The profile tools never open a window or draw.
        o.headless = true;
        // Replaces even an explicit --renderer gl. Setting headless before the next check lets
        // --profile take --fixed-dt without --headless.
        o.renderer = "null";
    }
    if (o.fixedDt > 0 && !o.headless) throw UsageError("--fixed-dt needs --headless (a window runs on the real clock)");
    if (o.frames == 0 && !o.screenshot.empty()) throw UsageError("--frames 0 runs no frame for --screenshot to write");
    if (!o.inputScript.empty()) {
        // Pointers to the fields avoid copying the paths; they stay valid because `o` outlives the
        // table.
        const std::pair<const char*, const std::string*> outputs[] = {
            {"--telemetry", &o.telemetry}, {"--audio-out", &o.audioOut}, {"--screenshot", &o.screenshot},
            {"--race-report", &o.raceReport}, {"--ui-dump", &o.uiDump}};
        for (const auto& [opt, path] : outputs)
            if (!path->empty() && SameFile(*path, o.inputScript))
                throw UsageError(std::string(opt) + " '" + *path + "' is the input script '" + o.inputScript +
                                 "'; writing it would destroy the script");
    }
    return o;
}
