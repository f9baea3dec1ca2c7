// Device choice: the silent fallback when there is no sound output, --audio-out recording, and
// the command-line switches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"

namespace {
// Checks which device kind AudioSystem settles on for given settings, and that sounds still play,
// end or get recorded on it. SetUp gives the engine a headless clock with 20 ms steps, so the
// number of Frames calls fixes how much sound time passes. A test picks its Settings, calls
// Initialize, starts a sound through PlayTone and then steps the engine. Each test gets its own
// temporary directory, named after the process and the test, which TearDown removes after
// resetting the engine.
class DeviceTest : public ::testing::Test {
protected:
    void SetUp() override {
        Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
        SceneManager::ClearRegistry();
        dir = std::filesystem::temp_directory_path() / ("rally_audio_" + std::to_string(::getpid()) +
                                                        "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        std::filesystem::remove_all(dir);
    }
    static void Frames(int n) {
        for (int i = 0; i < n; ++i) Engine::Get().Step();
    }
    static std::shared_ptr<AudioClip> Tone(float seconds) {
        // The sample count is truncated to whole samples: 0.5 s at 22050 Hz gives 11025.
        std::vector<float> s(static_cast<size_t>(seconds * 22050));
        for (size_t i = 0; i < s.size(); ++i) s[i] = 0.5f * std::sin(6.2831853f * 440.0f * static_cast<float>(i) / 22050.0f);
        return AudioClip::CreateFromFloat("tone", 1, 22050, s);
    }
    static AudioSource* PlayTone(float seconds) {
        AudioSource* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
        src->setClip(Tone(seconds));
        src->Play();
        return src;
    }
    std::filesystem::path dir;
};
}  // namespace

TEST_F(DeviceTest, MissingDeviceFallsBackToSilentAndSoundsStillRunTheirCourse) {
    std::vector<std::string> warnings;
    // The sink captures the local vector by reference. It is put back before the first ASSERT,
    // because an ASSERT that returned early would otherwise leave the logger holding a reference
    // to a dead vector.
    auto previous = Log::SetSink([&](LogLevel level, const std::string& text) {
        if (level == LogLevel::Warning) warnings.push_back(text);
    });
    AudioSystem::Settings s;
    s.deviceName = "no such sound device";
    AudioSystem::Initialize(s);
    Log::SetSink(previous);
    EXPECT_EQ(AudioSystem::Get().device().kind(), AudioDeviceKind::Silent);
    ASSERT_FALSE(warnings.empty());
    // The warning has to name the device that was asked for, so a user can spot a mistyped switch.
    EXPECT_NE(warnings.front().find("no such sound device"), std::string::npos);

    // The frame loop clocks the silent device: a 0.5 s clip plays for 25 frames of 20 ms.
    AudioSource* src = PlayTone(0.5f);
    ASSERT_TRUE(src->isPlaying());
    Frames(20);
    EXPECT_TRUE(src->isPlaying());
    EXPECT_NEAR(src->time(), 0.4f, 0.03f);
    // 26 frames make 0.52 s, just past the end of the 0.5 s clip.
    Frames(6);
    EXPECT_FALSE(src->isPlaying());
    Frames(1);  // finished voices go back to the pool at the next update
    EXPECT_EQ(AudioSystem::Get().pool().inUse(), 0);
}

TEST_F(DeviceTest, DefaultDeviceNeverFails) {
    AudioSystem::Initialize();  // a real output where there is one, else silent
    const AudioDeviceKind kind = AudioSystem::Get().device().kind();
    // The outcome depends on the machine running the test, so both kinds pass; a loopback or file
    // device would not.
    EXPECT_TRUE(kind == AudioDeviceKind::Output || kind == AudioDeviceKind::Silent);
    AudioSource* src = PlayTone(0.2f);
    EXPECT_TRUE(src->isPlaying());
    Frames(3);
}

TEST_F(DeviceTest, UninitialisedAudioStartsSilent) {
    AudioSource* src = PlayTone(0.1f);  // nothing initialised the system
    EXPECT_TRUE(AudioSystem::initialized());
    EXPECT_EQ(AudioSystem::Get().device().kind(), AudioDeviceKind::Silent);
    EXPECT_TRUE(src->isPlaying());
    // Seven frames are 0.14 s, enough for the 0.1 s clip to run out on the silent device.
    Frames(7);
    EXPECT_FALSE(src->isPlaying());
}

// Records silence, a tone and silence again, then measures each stretch in the file. The frame
// loop sets the length: 10 + 40 frames of 20 ms are 1.0 s, or 44100 sample frames, with 2 allowed
// for rounding.
TEST_F(DeviceTest, AudioOutWritesWhatWasPlayedToAWavFile) {
    const std::string path = (dir / "mix.wav").string();
    AudioSystem::Settings s;
    s.outputFile = path;
    AudioSystem::Initialize(s);
    ASSERT_EQ(AudioSystem::Get().device().kind(), AudioDeviceKind::FileOut);
    Frames(10);          // 0.2 s of silence
    PlayTone(0.3f);      // then the tone for 0.3 s
    Frames(40);          // 0.8 s more
    // Shutting down ends the recording, so the file is read back with nothing more being added to
    // it.
    AudioSystem::Shutdown();

    auto wav = WavFile::Read(path);
    ASSERT_TRUE(wav.has_value());
    EXPECT_EQ(wav->channels, 2);
    EXPECT_EQ(wav->frequency, 44100);
    EXPECT_NEAR(static_cast<double>(wav->frameCount()), 50 * 0.02 * 44100, 2);
    // RMS of the left channel between two times in seconds. Samples are interleaved stereo, so
    // frame f has its left sample at f * 2. The end is capped at the frame count because the
    // recording may be a frame or two short of 1.0 s. A window must hold at least one frame, or
    // the division is 0 / 0.
    auto level = [&](double from, double to) {
        double sum = 0;
        int64_t n = 0;
        const int64_t end = std::min(static_cast<int64_t>(to * 44100), wav->frameCount());
        for (int64_t f = static_cast<int64_t>(from * 44100); f < end; ++f, ++n) {
            const double l = wav->samples[static_cast<size_t>(f * 2)] / 32767.0;
            sum += l * l;
        }
        return std::sqrt(sum / static_cast<double>(n));
    };
    // The tone fills 0.2 s to 0.5 s of the file. The three windows stay clear of both edges, so a
    // small shift in the start or end does not spoil a measurement.
    EXPECT_LT(level(0.0, 0.19), 1e-4);
    // A flat source plays centred: 0.5 amplitude sine, about -4.5 dB per side.
    EXPECT_GT(level(0.25, 0.45), 0.15);
    EXPECT_LT(level(0.6, 1.0), 1e-4);
}

TEST_F(DeviceTest, UnwritableAudioOutFallsBackToSilent) {
    AudioSystem::Settings s;
    // The parent directory is never created, so the output file cannot be opened.
    s.outputFile = (dir / "no_such_dir" / "mix.wav").string();
    AudioSystem::Initialize(s);
    EXPECT_EQ(AudioSystem::Get().device().kind(), AudioDeviceKind::Silent);
    EXPECT_TRUE(PlayTone(0.1f)->isPlaying());
}

TEST_F(DeviceTest, ClipsSurviveTheDeviceChanging) {
    auto clip = Tone(0.2f);
    AudioSystem::Settings loop;
    loop.loopback = true;
    AudioSystem::Initialize(loop);
    AudioSource* src = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    src->setClip(clip);
    src->Play();
    // The source keeps its clip across the change but loses its voice, so it needs a fresh Play to
    // be heard again.
    AudioSystem::Initialize(loop);  // a new device: the old voices and buffers are gone
    EXPECT_EQ(src->voiceCount(), 0);
    src->Play();  // the clip uploads itself again
    EXPECT_TRUE(src->isPlaying());
    // 2205 frames are 50 ms at 44.1 kHz, well inside the 0.2 s clip. Checking the peak proves that
    // the clip's samples reach the new device, which isPlaying alone would not.
    const auto out = AudioSystem::Get().device().Render(2205);
    double peak = 0;
    for (float v : out) peak = std::max(peak, static_cast<double>(std::fabs(v)));
    EXPECT_GT(peak, 0.2);
}

TEST(AudioSettingsTest, CommandLineSwitches) {
    // One command line, program name first, and the settings it should give. A switch value may
    // follow as the next argument or after an equals sign.
    struct Case {
        std::vector<const char*> args;
        std::string outputFile, deviceName;
        bool silent;
    } cases[] = {
        {{"rally"}, "", "", false},
        {{"rally", "--audio-out", "race.wav"}, "race.wav", "", false},
        {{"rally", "--audio-out=race.wav", "--headless"}, "race.wav", "", false},
        {{"rally", "--audio-device", "USB Headset"}, "", "USB Headset", false},
        {{"rally", "--no-sound"}, "", "", true},
        {{"rally", "--audio-out"}, "", "", false},  // missing value: ignored
    };
    for (const Case& c : cases) {
        // The argument array has no null pointer at its end, so the parser must stop at the count.
        // The case ending in a bare --audio-out depends on that.
        auto s = AudioSystem::SettingsFromArgs(static_cast<int>(c.args.size()), c.args.data());
        EXPECT_EQ(s.outputFile, c.outputFile);
        EXPECT_EQ(s.deviceName, c.deviceName);
        EXPECT_EQ(s.silent, c.silent);
    }
}
