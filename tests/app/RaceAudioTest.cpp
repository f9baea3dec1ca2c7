// A training race of the real program with the sound effects on, recorded with --audio-out and
// --telemetry, then checked on the WAV: the engine's firing tone follows the rpm the telemetry
// gives, the tyre squeal sounds when the telemetry skids, and the crash sounds when the car hits
// the barrier.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "scenes/GameContent.h"
#include "tests/app/PlayRun.h"
#include "tests/support/FileText.h"

namespace {
namespace fs = std::filesystem;
constexpr double kTwoPi = 6.283185307179586;

struct Step {
    double t, speedKmh, rpm, skid, hitSpeed;
    int gear, grounded, hits;
    bool recovering;
};

std::vector<Step> ReadTelemetry(const fs::path& path) {
    std::vector<Step> steps;
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        const auto j = nlohmann::json::parse(line);
        steps.push_back({j["t"], j["speed_kmh"], j["rpm"], j["skid"], j["hit_speed"], j["gear"], j["grounded"], j["offroad_hits"],
                         j["recovering"]});
    }
    return steps;
}

/// The mix as mono at a quarter of the file's rate (a 4-sample average: the engine's harmonics
/// and the squeal lie far below the new Nyquist frequency).
struct Mono {
    int rate = 0;
    std::vector<float> full;     // at the file's rate
    std::vector<float> reduced;  // at rate / 4
};

Mono MonoOf(const WavFile& w) {
    Mono m;
    m.rate = w.frequency;
    const int64_t n = w.frameCount();
    m.full.resize(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) {
        float s = 0;
        for (int c = 0; c < w.channels; ++c) s += w.samples[static_cast<size_t>(i * w.channels + c)] / 32768.0f;
        m.full[static_cast<size_t>(i)] = s / static_cast<float>(w.channels);
    }
    for (size_t i = 0; i + 4 <= m.full.size(); i += 4) m.reduced.push_back((m.full[i] + m.full[i + 1] + m.full[i + 2] + m.full[i + 3]) / 4);
    return m;
}

// Power at hz over samples [from, to) of x at `rate` (Goertzel), per sample squared.
double PowerAt(const std::vector<float>& x, int rate, size_t from, size_t to, double hz) {
    const double k = 2.0 * std::cos(kTwoPi * hz / rate);
    double s1 = 0, s2 = 0;
    for (size_t i = from; i < to; ++i) {
        const double s = x[i] + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    const double n = static_cast<double>(to - from);
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / (n * n);
}

// The firing rate that best explains the window: the candidate whose first four harmonics hold
// the most power, between `lo` and `hi` Hz.
double FiringRate(const Mono& m, double t, double seconds, double lo, double hi) {
    const int rate = m.rate / 4;
    const size_t from = static_cast<size_t>(std::max(0.0, (t - seconds / 2) * rate));
    const size_t to = std::min(m.reduced.size(), from + static_cast<size_t>(seconds * rate));
    double best = lo, bestScore = -1;
    for (double f = lo; f <= hi; f += 0.5) {
        double score = 0;
        for (int k = 1; k <= 4; ++k) score += PowerAt(m.reduced, rate, from, to, f * k);
        if (score > bestScore) bestScore = score, best = f;
    }
    return best;
}

// Share of the window's power in the squeal's band (830..1500 Hz) against the engine's (60..420 Hz).
double SquealShare(const Mono& m, double t, double seconds) {
    const int rate = m.rate / 4;
    const size_t from = static_cast<size_t>(std::max(0.0, (t - seconds / 2) * rate));
    const size_t to = std::min(m.reduced.size(), from + static_cast<size_t>(seconds * rate));
    double squeal = 0, engine = 0;
    for (double f = 830; f <= 1500; f += 10) squeal += PowerAt(m.reduced, rate, from, to, f);
    for (double f = 60; f <= 420; f += 5) engine += PowerAt(m.reduced, rate, from, to, f);
    return squeal / (engine + 1e-12);
}

// Energy of the full-rate mix above 2.5 kHz (a first difference twice) in [t, t + seconds).
double HighEnergy(const Mono& m, double t, double seconds) {
    const size_t from = static_cast<size_t>(std::max(0.0, t * m.rate)) + 2;
    const size_t to = std::min(m.full.size(), from + static_cast<size_t>(seconds * m.rate));
    double e = 0;
    for (size_t i = from; i < to; ++i) {
        const double d = m.full[i] - 2 * m.full[i - 1] + m.full[i - 2];
        e += d * d;
    }
    return e / static_cast<double>(std::max<size_t>(1, to - from));
}

double Pearson(const std::vector<double>& a, const std::vector<double>& b) {
    const double n = static_cast<double>(a.size());
    double ma = 0, mb = 0;
    for (size_t i = 0; i < a.size(); ++i) ma += a[i] / n, mb += b[i] / n;
    double sab = 0, saa = 0, sbb = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        sab += (a[i] - ma) * (b[i] - mb);
        saa += (a[i] - ma) * (a[i] - ma);
        sbb += (b[i] - mb) * (b[i] - mb);
    }
    return sab / std::sqrt(saa * sbb);
}

// The content with the player's sound effects on, the music off and the race's event sounds
// (start beeps, drift chimes) at no volume: they would sit on top of the car in the recording.
fs::path SoundOnContent(const fs::path& dir) {
    const fs::path content = dir / "content";
    fs::copy(GameContent::DefaultDir(), content, fs::copy_options::recursive);
    std::string settings = ReadFileText(content / "settings.json");
    settings = std::regex_replace(settings, std::regex("\"soundFx\": false"), "\"soundFx\": true");
    settings = std::regex_replace(settings, std::regex("\"music\": true"), "\"music\": false");
    std::ofstream(content / "settings.json") << settings;
    auto audio = nlohmann::json::parse(ReadFileText(content / "audio.json"));
    for (auto& [name, source] : audio["sources"].items()) source["volume"] = 0;
    std::ofstream(content / "audio.json") << audio.dump(2);
    return content;
}
}  // namespace

TEST(RaceAudio, EngineSkidAndCrashSoundWhenTheTelemetrySays) {
    PlayRun run;
    run.Open("rally_race_audio_");
    const fs::path content = SoundOnContent(run.dir);
    ::setenv("RALLY_CONTENT_DIR", content.c_str(), 1);
    const fs::path wav = run.dir / "race.wav", tele = run.dir / "race.jsonl";
    nlohmann::json report;
    // Full throttle with the assist steering; a hard left at 10 s puts the car into the barrier.
    const int code = run.Race("training:ForestCircuit", "0 key_down Up\n10 key_down Left\n11.5 key_up Left\n", report,
                              run.dir / "data", {"--telemetry", tele.string(), "--audio-out", wav.string()});
    ::unsetenv("RALLY_CONTENT_DIR");
    ASSERT_EQ(code, 0);
    const std::vector<Step> steps = ReadTelemetry(tele);
    auto file = WavFile::Read(wav.string());
    ASSERT_TRUE(file.has_value());
    const Mono mono = MonoOf(*file);
    ASSERT_GT(steps.size(), 1000u);
    ASSERT_GE(file->length(), steps.back().t - 0.1) << "the recording spans the race";

    // The engine: every half second of steady driving (four wheels down, no skid, no gear change
    // near, rpm within 3 % over the window), the four-cylinder engine fires at rpm / 30 Hz, the
    // rpm clamped to the engine's 2000..7000 as the sound module does. Searched within a quarter
    // of it either way (a wrong rpm by 1000 and more), the strongest firing rate is that one; over
    // the whole rev range, the strongest rate is it or the rotation rate half of it.
    std::vector<double> expected, heard;
    int onRate = 0, onRateOrRotation = 0;
    for (size_t i = 25; i + 25 < steps.size(); i += 25) {
        const Step& s = steps[i];
        bool steady = s.speedKmh > 20 && !s.recovering;
        for (size_t k = i - 10; k <= i + 10 && steady; ++k) {
            steady = steps[k].grounded == 4 && steps[k].skid < 1 && steps[k].gear == s.gear && steps[k].hits == s.hits &&
                     std::fabs(steps[k].rpm - s.rpm) < 0.03 * s.rpm;
        }
        if (!steady) continue;
        const double f0 = std::clamp(s.rpm, 2000.0, 7000.0) / 30.0;
        const double near = FiringRate(mono, s.t, 0.3, 0.75 * f0, 1.25 * f0);
        const double anywhere = FiringRate(mono, s.t, 0.3, 30, 250);
        expected.push_back(f0);
        heard.push_back(near);
        onRate += std::fabs(near - f0) < 0.03 * f0 ? 1 : 0;
        onRateOrRotation += std::fabs(anywhere - f0) < 0.05 * f0 || std::fabs(2 * anywhere - f0) < 0.05 * f0 ? 1 : 0;
    }
    ASSERT_GE(expected.size(), 30u) << "enough steady stretches";
    const auto [lo, hi] = std::minmax_element(expected.begin(), expected.end());
    std::printf("engine: %zu windows, firing %.0f..%.0f Hz; %d on the firing rate within 3 %%, %d on it or the rotation "
                "rate over the whole range; correlation %.3f\n",
                expected.size(), *lo, *hi, onRate, onRateOrRotation, Pearson(expected, heard));
    EXPECT_GT(*hi - *lo, 40) << "the race covers a good part of the rev range";
    EXPECT_GE(onRate, static_cast<int>(expected.size() * 9 / 10));
    EXPECT_GE(onRateOrRotation, static_cast<int>(expected.size() * 9 / 10));
    EXPECT_GT(Pearson(expected, heard), 0.98) << "the firing harmonics rise with the rpm";

    // The squeal: the sound module's skid amount is skid / 20, heard above a tenth of top speed.
    // Windows the telemetry says squeal hard (amount 0.3 and more throughout) against windows it
    // says are quiet (skid under 0.5 throughout).
    std::vector<double> loud, quiet;
    for (size_t i = 10; i + 10 < steps.size(); i += 5) {
        bool allLoud = true, allQuiet = true;
        for (size_t k = i - 5; k <= i + 5; ++k) {
            allLoud = allLoud && steps[k].skid >= 6 && steps[k].speedKmh > 20;
            allQuiet = allQuiet && steps[k].skid < 0.5;
        }
        if (allLoud == allQuiet) continue;
        (allLoud ? loud : quiet).push_back(SquealShare(mono, steps[i].t, 0.2));
    }
    ASSERT_GE(loud.size(), 5u) << "the race skids";
    ASSERT_GE(quiet.size(), 20u);
    std::sort(loud.begin(), loud.end());
    std::sort(quiet.begin(), quiet.end());
    const double loudLow = loud[loud.size() / 10], quietHigh = quiet[quiet.size() * 9 / 10];
    std::printf("squeal share: skidding %zu windows, 10th percentile %.3f; quiet %zu windows, 90th percentile %.3f\n",
                loud.size(), loudLow, quiet.size(), quietHigh);
    EXPECT_GT(loudLow, 2 * quietHigh) << "the squeal is heard where the telemetry skids, and only there";

    // The crash: the first off-road hit faster than 7 m/s. The impact's high band jumps within a
    // frame or two of the step that reports it.
    double hitTime = -1;
    for (size_t i = 1; i < steps.size() && hitTime < 0; ++i)
        if (steps[i].hits > steps[i - 1].hits && steps[i].hitSpeed > 7) hitTime = steps[i].t;
    ASSERT_GT(hitTime, 0) << "the car hits the barrier";
    const double before = HighEnergy(mono, hitTime - 0.5, 0.45);
    double onset = -1;
    for (double t = hitTime - 0.5; t < hitTime + 0.5 && onset < 0; t += 0.005)
        if (HighEnergy(mono, t, 0.01) > 8 * before) onset = t;
    std::printf("crash: telemetry %.3f s, heard %.3f s, high band %.1f x\n", hitTime, onset,
                HighEnergy(mono, hitTime, 0.3) / before);
    ASSERT_GT(onset, 0) << "the impact is heard";
    EXPECT_NEAR(onset, hitTime, 0.06);
    run.Close(HasFailure());
}
