// Sets the cup times of every training track and every licence course from a driven run: each
// is raced through the game (`rally --play training:TRACK` or `licence:CLASS/COURSE`, headless,
// no renderer) with the throttle held and the driving assist steering along the route; on a
// brake course the driver brakes to a stop in the stop box instead of holding the throttle.
// A track's gold is that run's time rounded up to the next half second. A licence course's run
// is recorded as the game records a course without a demonstration, cut at the course's end
// and written into licenseDemos.json as the course's demonstration; its gold is the run's time
// rounded up to the next tenth, so the demonstration is a gold run. Silver and bronze are 10 %
// and 25 % above gold (rounded up to a half second). The runs are driven on a copy of the
// content without the demonstrations; the times are written into the track and licence
// catalogues in place (only those three numbers change).
//
//   cuptimes [--content DIR] [--only tracks|licences] [--dry-run]
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "foundation/LicenseDemoContent.h"
#include "tools/cuptimes/DemoCatcher.h"
#include "tools/cuptimes/StopDriver.h"

namespace {
namespace fs = std::filesystem;

fs::path work;  // the runs' reports and data dirs

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

float HalfSecondUp(double seconds) { return static_cast<float>(std::ceil(seconds * 2.0 - 1e-9) / 2.0); }
float TenthUp(double seconds) { return static_cast<float>(std::ceil(seconds * 10.0 - 1e-9) / 10.0); }

std::string Number(float v) {
    char buf[32];
    if (v == std::floor(v)) std::snprintf(buf, sizeof buf, "%.0f", v);
    else std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// The training mode's tracks, in the mode's order.
std::vector<std::string> TrainingTracks(const fs::path& content) {
    std::vector<std::string> out;
    const auto modes = nlohmann::json::parse(ReadAll(content / "modes.json"));
    for (const auto& m : modes.at("modes"))
        if (m.value("modeType", "") == "Training")
            for (const auto& info : m.value("trackInfos", nlohmann::json::array())) out.push_back(info.at("track"));
    return out;
}

// Replaces the value of `key` inside the track object that starts at `from`; false when absent.
bool ReplaceValue(std::string& text, size_t from, size_t to, const std::string& key, const std::string& value) {
    const std::string quoted = "\"" + key + "\"";
    const size_t k = text.find(quoted, from);
    if (k == std::string::npos || k >= to) return false;
    size_t v = text.find(':', k + quoted.size());
    if (v == std::string::npos) return false;
    ++v;
    while (v < text.size() && text[v] == ' ') ++v;
    size_t end = v;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.' || text[end] == '-'))
        ++end;
    text.replace(v, end - v, value);
    return true;
}

// One run through the game; the report's lap time in seconds, or a negative value on failure.
// A licence run must also have passed its course. `stop`: the stop driver works the pedals
// instead of a held throttle.
double Drive(const std::string& play, const std::string& name, bool stop, ReplayData* demo = nullptr) {
    const fs::path script = work / "throttle.script";
    const fs::path report = work / (name + ".json");
    std::ofstream(script) << "0 key_down Up\n";
    Engine::Get().ResetForTests();
    Input::Reset();
    std::vector<std::string> args = {"--headless", "--renderer", "null", "--seed", "1", "--play", play,
                                     "--race-report", report.string(), "--frames", "60000",
                                     "--data-dir", (work / ("data_" + name)).string()};
    if (!stop) args.insert(args.end(), {"--input-script", script.string()});
    const RallyOptions o = RallyOptions::Parse(args);
    std::unique_ptr<StopDriver> driver;
    if (stop) driver = std::make_unique<StopDriver>();  // after the engine's reset, which drops hooks
    std::unique_ptr<DemoCatcher> catcher;
    if (demo) catcher = std::make_unique<DemoCatcher>();
    const int rc = RallyApp(o).Run();
    driver.reset();
    if (catcher) *demo = catcher->Run();
    if (rc != 0 || !fs::exists(report)) return -1;
    const auto j = nlohmann::json::parse(ReadAll(report));
    if (j.contains("licence") && !j["licence"].value("completed", false)) return -1;
    return j.at("lapTime").get<double>();
}

struct Cups {
    float gold, silver, bronze;
};

Cups CupsAbove(float gold) { return {gold, HalfSecondUp(gold * 1.10), HalfSecondUp(gold * 1.25)}; }
Cups CupsOf(double run) { return CupsAbove(HalfSecondUp(run)); }

bool WriteCups(std::string& text, size_t from, size_t to, const Cups& c) {
    return ReplaceValue(text, from, to, "goldCupScore", Number(c.gold)) &&
           ReplaceValue(text, from, to, "silverCupScore", Number(c.silver)) &&
           ReplaceValue(text, from, to, "bronzeCupScore", Number(c.bronze));
}

// The training tracks: their cup times in tracks.json. Returns the failures.
int TrackTimes(const fs::path& content, std::string& catalogue) {
    int failures = 0;
    std::printf("| track | run (s) | gold | silver | bronze |\n|---|---|---|---|---|\n");
    for (const std::string& track : TrainingTracks(content)) {
        const double run = Drive("training:" + track, track, false);
        if (run <= 0) {
            std::fprintf(stderr, "cuptimes: %s: the race did not finish with a report\n", track.c_str());
            ++failures;
            continue;
        }
        const Cups c = CupsOf(run);
        std::printf("| %s | %.3f | %s | %s | %s |\n", track.c_str(), run, Number(c.gold).c_str(), Number(c.silver).c_str(),
                    Number(c.bronze).c_str());
        const size_t at = catalogue.find("\"sceneName\": \"" + track + "\"");
        const size_t next = at == std::string::npos ? at : catalogue.find("\"sceneName\"", at + 1);
        const size_t to = next == std::string::npos ? catalogue.size() : next;
        if (at == std::string::npos || !WriteCups(catalogue, at, to, c)) {
            std::fprintf(stderr, "cuptimes: %s: no cup times in tracks.json\n", track.c_str());
            ++failures;
        }
    }
    return failures;
}

// Every course of every licence: its cup times in licenses.json and its recorded run in
// `demos`. Returns the failures.
int LicenceTimes(std::string& catalogue, std::vector<LicenseDemoContent::Demo>& demos) {
    int failures = 0;
    const auto doc = nlohmann::json::parse(catalogue);
    std::printf("| licence | course | mission | run (s) | samples | demo end (s) | gold | silver | bronze |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    for (const auto& l : doc.at("licenses")) {
        const std::string id = l.at("id"), cls = l.at("vehicleClass");
        const size_t at = catalogue.find("\"id\": \"" + id + "\"");
        const size_t next = at == std::string::npos ? at : catalogue.find("\"licenseName\"", catalogue.find("\"courses\"", at));
        const size_t end = next == std::string::npos ? catalogue.size() : next;
        const auto& courses = l.at("courses");
        for (size_t i = 0; i < courses.size(); ++i) {
            const std::string mission = courses[i].at("missionType");
            const std::string name = id + "_" + std::to_string(i + 1);
            // A brake course ends standing in the box.
            ReplayData demo;
            const double run = Drive("licence:" + cls + "/" + std::to_string(i + 1), name, mission == "Brake", &demo);
            if (run <= 0 || !demo.exists()) {
                std::fprintf(stderr, "cuptimes: %s course %zu: %s\n", id.c_str(), i + 1,
                             run <= 0 ? "the course was not passed" : "the run was not recorded");
                ++failures;
                continue;
            }
            demos.push_back({id, static_cast<int>(i), demo});
            const Cups c = CupsAbove(TenthUp(run));
            std::printf("| %s | %zu | %s | %.3f | %zu | %.2f | %s | %s | %s |\n", id.c_str(), i + 1, mission.c_str(), run,
                        demo.snapshots->size(), demo.times->back(), Number(c.gold).c_str(), Number(c.silver).c_str(),
                        Number(c.bronze).c_str());
            // The course's numbers follow its "index" and come before the next course's.
            const size_t from = at == std::string::npos ? at : catalogue.find("\"index\": " + std::to_string(i), at);
            const size_t nextCourse = from == std::string::npos ? from : catalogue.find("\"index\"", from + 1);
            const size_t to = std::min(end, nextCourse == std::string::npos ? catalogue.size() : nextCourse);
            if (from == std::string::npos || from > end || !WriteCups(catalogue, from, to, c)) {
                std::fprintf(stderr, "cuptimes: %s course %zu: no cup times in licenses.json\n", id.c_str(), i + 1);
                ++failures;
            }
        }
    }
    return failures;
}
}  // namespace

int main(int argc, char** argv) {
    fs::path content = RALLY_SOURCE_CONTENT_DIR;
    bool dryRun = false, tracks = true, licences = true;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) content = argv[++i];
        else if (a == "--dry-run") dryRun = true;
        else if (a == "--only" && i + 1 < argc && (std::string(argv[i + 1]) == "tracks" || std::string(argv[i + 1]) == "licences")) {
            tracks = std::string(argv[++i]) == "tracks";
            licences = !tracks;
        } else {
            std::fprintf(stderr, "usage: cuptimes [--content DIR] [--only tracks|licences] [--dry-run]\n");
            return 2;
        }
    }
    work = fs::temp_directory_path() / ("rally_cuptimes_" + std::to_string(::getpid()));
    fs::create_directories(work);
    // The runs read a copy of the content without the demonstrations: a course without one
    // records the player's run, and no ghost drives beside it.
    const fs::path driven = work / "content";
    fs::copy(content, driven, fs::copy_options::recursive);
    fs::remove(driven / LicenseDemoContent::kFile);
    ::setenv("RALLY_CONTENT_DIR", driven.c_str(), 1);

    std::string trackCatalogue = ReadAll(content / "tracks.json");
    std::string licenceCatalogue = ReadAll(content / "licenses.json");
    int failures = 0;
    if (tracks) failures += TrackTimes(content, trackCatalogue);
    std::vector<LicenseDemoContent::Demo> demos;
    if (licences) failures += LicenceTimes(licenceCatalogue, demos);
    const std::string demoText = LicenseDemoContent::Write(demos);
    Engine::Get().ResetForTests();
    std::error_code ec;
    fs::remove_all(work, ec);
    if (failures > 0) return 1;
    if (!dryRun) {
        std::vector<std::pair<std::string, const std::string*>> files = {{"tracks.json", &trackCatalogue},
                                                                          {"licenses.json", &licenceCatalogue}};
        if (licences) files.emplace_back(LicenseDemoContent::kFile, &demoText);
        for (const auto& [file, text] : files) {
            const fs::path tmp = content / (file + ".tmp");
            std::ofstream(tmp, std::ios::binary) << *text;
            fs::rename(tmp, content / file);
        }
    }
    return 0;
}
