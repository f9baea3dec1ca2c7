// Sets the cup times of every training track from a driven run: each track is raced through the
// game (`rally --play training:TRACK`, headless, no renderer) with the throttle held and the
// driving assist steering along the route; gold is that run's time rounded up to the next half
// second, silver and bronze 10 % and 25 % above gold (also rounded up to a half second). The
// times are written into the track catalogue in place (only those three numbers change).
//
//   cuptimes [--content DIR] [--dry-run]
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

namespace {
namespace fs = std::filesystem;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

float HalfSecondUp(double seconds) { return static_cast<float>(std::ceil(seconds * 2.0 - 1e-9) / 2.0); }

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

// One race of the track; the report's lap time in seconds, or a negative value on failure.
double DriveTrack(const std::string& track, const fs::path& work) {
    const fs::path script = work / "throttle.script";
    const fs::path report = work / (track + ".json");
    std::ofstream(script) << "0 key_down Up\n";
    Engine::Get().ResetForTests();
    Input::Reset();
    const RallyOptions o = RallyOptions::Parse({"--headless", "--renderer", "null", "--seed", "1", "--play",
                                                "training:" + track, "--input-script", script.string(),
                                                "--race-report", report.string(), "--frames", "60000",
                                                "--data-dir", (work / "data").string()});
    if (RallyApp(o).Run() != 0 || !fs::exists(report)) return -1;
    const auto j = nlohmann::json::parse(ReadAll(report));
    return j.at("lapTime").get<double>();
}
}  // namespace

int main(int argc, char** argv) {
    fs::path content = RALLY_SOURCE_CONTENT_DIR;
    bool dryRun = false;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--content" && i + 1 < argc) content = argv[++i];
        else if (a == "--dry-run") dryRun = true;
        else {
            std::fprintf(stderr, "usage: cuptimes [--content DIR] [--dry-run]\n");
            return 2;
        }
    }
    // The game reads the same content dir as the one written.
    ::setenv("RALLY_CONTENT_DIR", content.c_str(), 1);
    const fs::path work = fs::temp_directory_path() / ("rally_cuptimes_" + std::to_string(::getpid()));
    fs::create_directories(work);

    std::string catalogue = ReadAll(content / "tracks.json");
    int failures = 0;
    std::printf("| track | run (s) | gold | silver | bronze |\n|---|---|---|---|---|\n");
    for (const std::string& track : TrainingTracks(content)) {
        const double run = DriveTrack(track, work);
        if (run <= 0) {
            std::fprintf(stderr, "cuptimes: %s: the race did not finish with a report\n", track.c_str());
            ++failures;
            continue;
        }
        const float gold = HalfSecondUp(run);
        const float silver = HalfSecondUp(gold * 1.10);
        const float bronze = HalfSecondUp(gold * 1.25);
        std::printf("| %s | %.3f | %s | %s | %s |\n", track.c_str(), run, Number(gold).c_str(), Number(silver).c_str(),
                    Number(bronze).c_str());
        const size_t at = catalogue.find("\"sceneName\": \"" + track + "\"");
        const size_t next = at == std::string::npos ? at : catalogue.find("\"sceneName\"", at + 1);
        const size_t to = next == std::string::npos ? catalogue.size() : next;
        if (at == std::string::npos || !ReplaceValue(catalogue, at, to, "goldCupScore", Number(gold)) ||
            !ReplaceValue(catalogue, at, to, "silverCupScore", Number(silver)) ||
            !ReplaceValue(catalogue, at, to, "bronzeCupScore", Number(bronze))) {
            std::fprintf(stderr, "cuptimes: %s: no cup times in tracks.json\n", track.c_str());
            ++failures;
        }
    }
    Engine::Get().ResetForTests();
    std::error_code ec;
    fs::remove_all(work, ec);
    if (failures > 0) return 1;
    if (!dryRun) {
        const fs::path tmp = content / "tracks.json.tmp";
        std::ofstream(tmp, std::ios::binary) << catalogue;
        fs::rename(tmp, content / "tracks.json");
    }
    return 0;
}
