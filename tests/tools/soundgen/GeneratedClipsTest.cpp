// The clips the build synthesises: every sound the game needs exists, matches its index entry,
// is audible without clipping, and the loops join seamlessly at the reference pitch they claim.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/audio/WavFile.h"

namespace {
// Checks the synthesised sound clips on disk against the clips.json index beside them. Each test
// parses the index afresh and stops if it is unreadable, then opens the WAV files that the index
// names. One test holds the files to a table of required sounds, one examines the joins and
// whole-period lengths of the loops, and one measures the pitch of the engine tones. The
// measurements read samples by frame index, so they count on mono clips, which the first test
// demands.
const std::string kDir = RALLY_SOUNDS_DIR;

// Parsing is told not to throw, so a missing or malformed file comes back as a discarded value.
// Callers must test is_discarded() before they look anything up in it.
nlohmann::json Index() {
    std::ifstream in(kDir + "/clips.json");
    return nlohmann::json::parse(in, nullptr, false);
}

// Scales 16-bit samples to -1 up to just under 1, so 16384 reads as 0.5. The index is not
// range-checked here.
double Sample(const WavFile& w, int64_t i) { return w.samples[static_cast<size_t>(i)] / 32768.0; }

// Power of the signal at `hz` (Goertzel), normalised per sample.
double PowerAt(const WavFile& w, double hz) {
    // The coefficient is twice the cosine of the phase advance per sample. At 22050 Hz a tone of
    // 5512.5 Hz advances a quarter turn, giving k = 0.
    const double k = 2.0 * std::cos(6.283185307179586 * hz / w.frequency);
    double s1 = 0, s2 = 0;
    for (int64_t i = 0; i < w.frameCount(); ++i) {
        const double s = Sample(w, i) + k * s1 - s2;
        s2 = s1;
        s1 = s;
    }
    // The raw power of a steady tone grows with the square of the frame count, so dividing by that
    // square makes clips of different lengths comparable. The clip must hold at least one frame.
    return (s1 * s1 + s2 * s2 - k * s1 * s2) / static_cast<double>(w.frameCount() * w.frameCount());
}
}  // namespace

TEST(GeneratedClipsTest, EverySoundTheGameNeedsExistsWithItsLength) {
    const nlohmann::json index = Index();
    ASSERT_FALSE(index.is_discarded()) << "missing or bad " << kDir << "/clips.json";
    const auto& clips = index["clips"];
    // Lengths are in seconds and both bounds are inclusive.
    struct Need { const char* name; bool loop; double minLen, maxLen; } needs[] = {
        {"engine_idle", true, 1.0, 2.0}, {"engine_low", true, 1.0, 2.0}, {"engine_medium", true, 1.0, 2.0},
        {"engine_high", true, 1.0, 2.0}, {"engine_limiter", true, 1.0, 2.0}, {"engine_reverse", true, 1.0, 2.0},
        {"turbo_whistle", true, 0.5, 2.0}, {"turbo_whistle_max", true, 0.5, 2.0}, {"turbo_blowoff_short", false, 0.2, 0.8},
        {"turbo_blowoff_long", false, 0.6, 1.5}, {"supercharger_on", true, 0.5, 2.0}, {"supercharger_off", true, 0.5, 2.0},
        {"shift_clack", false, 0.1, 0.5}, {"exhaust_pop", false, 0.2, 0.8}, {"tyre_skid", true, 1.0, 3.0},
        {"crash_impact", false, 0.8, 2.5}, {"start_tick", false, 0.1, 0.6}, {"go", false, 0.5, 1.5},
        {"finish", false, 1.0, 3.0}, {"crowd", false, 2.0, 6.0}, {"checkpoint", false, 0.3, 1.2},
        {"time_alert", true, 0.5, 2.0}, {"time_counter", false, 0.05, 0.3}, {"game_over", false, 1.0, 3.0},
        {"hiscore", false, 0.8, 2.5}, {"drifting", false, 0.3, 1.2}, {"drift_earned", false, 0.2, 0.8},
        {"prize", false, 0.5, 2.0}, {"flip", false, 0.1, 0.6}, {"coin", false, 0.2, 0.8}, {"counter", false, 0.02, 0.2},
        {"ui_click", false, 0.02, 0.2}, {"fx_open", false, 0.2, 0.8}, {"unlock", false, 0.8, 2.0},
        {"upgrade", false, 0.5, 1.5}, {"paint", false, 0.5, 1.5}, {"course_succeed", false, 1.0, 3.0},
        {"course_failed", false, 1.0, 3.0}, {"license_passed", false, 1.5, 4.0}, {"bonus_car_unlocked", false, 1.0, 3.0},
        {"music_menu", true, 10.0, 40.0}, {"music_race", true, 10.0, 40.0},
    };
    uintmax_t totalBytes = 0;
    for (const Need& n : needs) {
        SCOPED_TRACE(n.name);
        // Must stop the test here, because operator[] on a const json object may not be given a
        // missing key.
        ASSERT_TRUE(clips.contains(n.name));
        const auto& e = clips[n.name];
        const std::string path = kDir + "/" + e["file"].get<std::string>();
        std::string error;
        auto wav = WavFile::Read(path, &error);
        ASSERT_TRUE(wav.has_value()) << error;
        totalBytes += std::filesystem::file_size(path);
        EXPECT_EQ(wav->channels, 1);
        EXPECT_TRUE(wav->frequency == 22050 || wav->frequency == 44100);
        EXPECT_EQ(wav->frequency, e["frequency"].get<int>());
        EXPECT_EQ(wav->frameCount(), e["samples"].get<int64_t>());
        EXPECT_NEAR(wav->length(), e["length"].get<double>(), 1e-9);
        EXPECT_GE(wav->length(), n.minLen);
        EXPECT_LE(wav->length(), n.maxLen);
        EXPECT_EQ(e["loop"].get<bool>(), n.loop);

        int64_t clipped = 0;
        double peak = 0;
        for (int16_t s : wav->samples) {
            peak = std::max(peak, std::fabs(s / 32768.0));
            // Both ends of the range count as clipped, so together with the peak check the loudest
            // sample must lie above 16384 and below 32767.
            if (s >= 32767 || s <= -32767) ++clipped;
        }
        EXPECT_GT(peak, 0.5);  // audible
        EXPECT_EQ(clipped, 0);
    }
    EXPECT_LT(totalBytes, 8u * 1024 * 1024);
}

TEST(GeneratedClipsTest, LoopsJoinSeamlessly) {
    const nlohmann::json index = Index();
    ASSERT_FALSE(index.is_discarded());
    int loops = 0;
    for (const auto& [name, e] : index["clips"].items()) {
        if (!e["loop"].get<bool>()) continue;
        SCOPED_TRACE(name);
        ++loops;
        auto wav = WavFile::Read(kDir + "/" + e["file"].get<std::string>());
        ASSERT_TRUE(wav.has_value());
        // Across the join the wave bends no more sharply than it does inside: the second
        // difference there is within the 99.9th percentile of the clip's own.
        const int64_t n = wav->frameCount();
        // The second difference ignores a steady slope and reacts to corners: 0.1, 0.2, 0.3 gives
        // 0, while 0.1, 0.2, 0.1 gives 0.2.
        auto bend = [&](int64_t a, int64_t b, int64_t c) { return std::fabs(Sample(*wav, a) - 2 * Sample(*wav, b) + Sample(*wav, c)); };
        std::vector<double> bends;
        for (int64_t i = 1; i + 1 < n; ++i) bends.push_back(bend(i - 1, i, i + 1));
        std::sort(bends.begin(), bends.end());
        // A loop plays frame n - 1 and then frame 0, so two triples straddle the join and the
        // sharper one counts.
        const double join = std::max(bend(n - 2, n - 1, 0), bend(n - 1, 0, 1));
        // A clip of 22050 frames has 22048 bends and takes entry 22025, leaving the 22 sharpest
        // out of the limit. Multiplying before dividing keeps the integer arithmetic from giving
        // 0.
        EXPECT_LE(join, bends[bends.size() * 999 / 1000]);
        // Tonal loops hold whole periods of their pitch, engine loops whole engine cycles
        // (two revolutions), music whole bars.
        if (e.contains("referenceFrequency")) {
            // A 100 Hz loop of 1.5 s holds 150 periods and passes; at 1.505 s it would hold 150.5
            // and fail.
            const double periods = e["referenceFrequency"].get<double>() * wav->length();
            EXPECT_NEAR(periods, std::round(periods), 1e-3);
        }
        // rfind from position 0 is a prefix test, so clips of this category with other names skip
        // the cycle check.
        if (e["category"] == "engine" && e.contains("referenceRpm") && name.rfind("engine_", 0) == 0) {
            // 120 is 60 seconds times two revolutions per cycle: 3000 rpm makes 25 cycles a
            // second, so 1.2 s holds 30.
            const double cycles = e["referenceRpm"].get<double>() / 120.0 * wav->length();
            EXPECT_NEAR(cycles, std::round(cycles), 1e-3);
        }
        if (e.contains("bpm")) {
            // 240 is 60 seconds times four beats per bar: at 120 bpm a bar lasts 2 s, so 16 s
            // holds 8 bars.
            const double bars = wav->length() * e["bpm"].get<double>() / 240.0;
            EXPECT_NEAR(bars, std::round(bars), 1e-4);
        }
    }
    // Without this floor an index that marks no clip as a loop would pass with nothing tested.
    EXPECT_GE(loops, 13);
}

TEST(GeneratedClipsTest, EngineLoopsSoundAtTheirReferenceRpm) {
    const nlohmann::json index = Index();
    ASSERT_FALSE(index.is_discarded());
    for (const char* name : {"engine_idle", "engine_low", "engine_medium", "engine_high", "engine_limiter", "engine_reverse"}) {
        SCOPED_TRACE(name);
        const auto& e = index["clips"][name];
        ASSERT_TRUE(e.contains("referenceRpm"));
        auto wav = WavFile::Read(kDir + "/" + e["file"].get<std::string>());
        ASSERT_TRUE(wav.has_value());
        // A four-cylinder four-stroke fires twice per revolution: its tone is rpm / 30 Hz with
        // harmonics. Energy there must stand well above the frequencies between them.
        const double firing = e["referenceRpm"].get<double>() / 30.0;
        double onHarmonics = 0, between = 0;
        for (int k = 1; k <= 4; ++k) {
            onHarmonics += PowerAt(*wav, firing * k);
            // At 3000 rpm the harmonics lie at 100, 200, 300 and 400 Hz, and these probes at 150,
            // 250, 350 and 450 Hz.
            between += PowerAt(*wav, firing * (k + 0.5));
        }
        EXPECT_GT(onHarmonics, 4 * between);
        EXPECT_DOUBLE_EQ(e["referenceFrequency"].get<double>(), firing);
    }
    // The layers climb in rpm from idle to the limiter.
    double last = 0;
    // The comparison is strict, so two layers at the same rpm fail. The reverse loop is no step of
    // this climb and is left out.
    for (const char* name : {"engine_idle", "engine_low", "engine_medium", "engine_high", "engine_limiter"}) {
        const double rpm = index["clips"][name]["referenceRpm"].get<double>();
        EXPECT_GT(rpm, last) << name;
        last = rpm;
    }
}
