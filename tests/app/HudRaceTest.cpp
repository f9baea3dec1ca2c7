// The HUD in races of the real program (`rally --play`, headless, no renderer), stopped in the
// middle of the race with the throttle held: the labels of the UI dump per mode.
#include <gtest/gtest.h>

#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <string>

#include "tests/app/PlayRun.h"
#include "tests/support/FileText.h"

namespace {
class HudRace : public ::testing::Test {
protected:
    void SetUp() override { run_.Open("rally_hud_"); }
    void TearDown() override { run_.Close(HasFailure()); }

    /// The active widgets (name to text) after `frames` frames of `play`.
    std::map<std::string, std::string> Dump(const std::string& play, int frames) {
        nlohmann::json report;
        const auto dump = run_.dir / "ui.json";
        run_.Race(play, "0 key_down Up\n", report, run_.dir / "data",
                  {"--frames", std::to_string(frames), "--ui-dump", dump.string()});
        std::map<std::string, std::string> shown;
        const auto j = nlohmann::json::parse(ReadFileText(dump), nullptr, false);
        if (j.is_discarded()) return shown;
        for (const auto& w : j.at("widgets"))
            if (w.value("enabled", false)) shown.emplace(w.at("name").get<std::string>(), w.value("text", ""));
        return shown;
    }
    PlayRun run_;
};

const std::regex kTime(R"(\d\d:\d\d\.\d\d\d)");
}  // namespace

TEST_F(HudRace, EachModeShowsItsLabelsMidRace) {
    const struct {
        const char* play;
        const char* racers;
        bool arena, cups;
    } cases[] = {
        {"career:Clubman/Clubman1", "4", false, false},
        {"training:ForestCircuit", "1", false, true},
        {"arena:QuarryRing", "1", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.play);
        // 1,500 frames: the lights are done and the car has been running for about 20 s.
        const auto shown = Dump(c.play, 1500);
        ASSERT_TRUE(shown.count("TotalTime")) << "no HUD in the dump";
        EXPECT_TRUE(std::regex_match(shown.at("TotalTime"), kTime)) << shown.at("TotalTime");
        EXPECT_EQ(shown.at("TotalRank"), c.racers);
        const int rank = std::stoi(shown.at("Rank"));
        EXPECT_GE(rank, 1);
        EXPECT_LE(rank, std::stoi(c.racers));
        EXPECT_GT(std::stoi(shown.at("Speed")), 20);  // the speedometer follows the car
        EXPECT_TRUE(std::regex_match(shown.at("TotalDrift"), std::regex(R"([\d,]+HIT)"))) << shown.at("TotalDrift");
        EXPECT_EQ(shown.count("CountDownTimer") == 1, c.arena);
        EXPECT_EQ(shown.count("RadarTexture") == 1, c.arena);
        EXPECT_EQ(shown.count("BestScore") == 1, !c.arena);
        EXPECT_EQ(shown.count("GoldCupScore") == 1, c.cups);
        if (c.arena) {
            EXPECT_TRUE(std::regex_match(shown.at("CountDownTimer"), std::regex(R"(\d\d\d)")));
            EXPECT_TRUE(std::regex_match(shown.at("Checkpoint"), std::regex(R"(\d+)")));
        }
        if (c.cups) EXPECT_FALSE(shown.at("GoldCupScore").empty());
        EXPECT_EQ(shown.count("DebugFPS"), 0u);  // a development label only
    }
}
