// The menus of the real program as they sound, recorded with --audio-out: the menu music plays,
// and the options window's switches, volume slider and control scheme, tapped, change what is
// heard and are saved in the profile as `rally --profile` prints it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/WavFile.h"
#include "profile/UserBase.h"
#include "tests/app/RunRally.h"
#include "tests/support/FileText.h"

namespace {
namespace fs = std::filesystem;

// RMS of the mix over each whole second of the file.
std::vector<double> RmsPerSecond(const WavFile& w) {
    std::vector<double> out;
    const int64_t perSecond = w.frequency;
    for (int64_t s = 0; (s + 1) * perSecond <= w.frameCount(); ++s) {
        double sum = 0;
        for (int64_t i = s * perSecond * w.channels; i < (s + 1) * perSecond * w.channels; ++i) {
            const double v = w.samples[static_cast<size_t>(i)] / 32768.0;
            sum += v * v;
        }
        out.push_back(std::sqrt(sum / static_cast<double>(perSecond * w.channels)));
    }
    return out;
}

class MenuAudio : public RallyRunTest {
protected:
    MenuAudio() : RallyRunTest("rally_menu_audio_") {}
};
}  // namespace

TEST_F(MenuAudio, TheOptionsWindowSwitchesTheSoundAndSavesIt) {
    const fs::path data = dir / "data";
    // Menu seconds (30 frames a second); a fresh profile has every sound on.
    std::ofstream(dir / "options.script") << "8 tap OptionsButton\n"
                                             "10 tap SoundFxSwitch\n"
                                             "11 tap UISoundSwitch\n"
                                             "12 tap VolumeSlider\n"
                                             "13 tap ControlManual\n"
                                             "14 tap MusicSwitch\n"
                                             "17 tap BackButton\n"
                                             "19 quit\n";
    const fs::path wav = dir / "menu.wav";
    const int code = RunRally({"--headless", "--renderer", "null", "--seed", "1", "--data-dir", data.string(),
                               "--input-script", (dir / "options.script").string(), "--audio-out", wav.string(),
                               "--frames", "2000"},
                              dir / "out.txt", dir / "err.txt");
    const std::string err = ReadFileText(dir / "err.txt");
    ASSERT_EQ(code, 0) << err;
    for (const char* name :
         {"OptionsButton", "SoundFxSwitch", "UISoundSwitch", "VolumeSlider", "ControlManual", "MusicSwitch", "BackButton"})
        EXPECT_EQ(err.find(std::string("no active widget named '") + name + "'"), std::string::npos) << err;

    std::string wavError;
    const std::optional<WavFile> w = WavFile::Read(wav.string(), &wavError);
    ASSERT_TRUE(w) << wavError;
    const std::vector<double> rms = RmsPerSecond(*w);
    ASSERT_GE(rms.size(), 18u);
    // The game's clock and the recording's both run on the frames: second n of the file is menu
    // second n. The music plays on the main screen and in the window, and stops with its switch.
    for (int s : {5, 6, 9, 13}) EXPECT_GT(rms[static_cast<size_t>(s)], 0.01) << "second " << s;
    for (int s : {15, 16}) EXPECT_LT(rms[static_cast<size_t>(s)], 0.001) << "second " << s;

    ASSERT_EQ(RunRally({"--profile", "--data-dir", data.string()}, dir / "profile.json", dir / "profile_err.txt"), 0);
    const auto profile = nlohmann::json::parse(ReadFileText(dir / "profile.json"), nullptr, false);
    ASSERT_TRUE(profile.is_object());
    nlohmann::json options;
    for (const auto& k : profile["keys"])
        if (k["key"] == UserBase::kOptionsKey) options = k["value"];
    ASSERT_TRUE(options.is_object()) << profile.dump();
    EXPECT_EQ(options["soundFx"], false);
    EXPECT_EQ(options["uiSound"], false);
    EXPECT_EQ(options["music"], false);
    EXPECT_EQ(options["ctrl"], 0) << "the manual scheme";
    EXPECT_NEAR(options["volume"].get<double>(), 0.5, 0.02) << "the slider tapped in its middle";
}
