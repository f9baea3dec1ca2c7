// The results and time-up windows of whole races through `rally --play`, headless with no
// renderer: the player holds the throttle, the assist steers, and the UI dump at the end shows
// what the player sees, checked against the race report.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "foundation/Custom.h"
#include "tests/app/PlayRun.h"

namespace {
namespace fs = std::filesystem;

// The first visible widget of that name in a dump, or null.
const nlohmann::json* Widget(const nlohmann::json& dump, const std::string& name) {
    for (const auto& w : dump["widgets"])
        if (w["name"] == name) return &w;
    return nullptr;
}
std::string Text(const nlohmann::json& dump, const std::string& name) {
    const nlohmann::json* w = Widget(dump, name);
    return w ? (*w)["text"].get<std::string>() : "<not shown: " + name + ">";
}
std::string Money(const nlohmann::json& r, const char* key) { return Custom::ToCurrency(r[key].get<int>()); }

// This drive's arena time-up window opens about 115 s into the script; left alone it ends the
// run 13 s later, after this many frames.
constexpr int kWindowOpenFrames = 7000;

class ResultsRace : public ::testing::Test {
protected:
    void SetUp() override { run_.Open("rally_results_"); }
    void TearDown() override { run_.Close(HasFailure()); }

    // One race with the UI dumped at its end; the exit code, the report and the dump.
    int Race(const std::string& play, const std::string& script, nlohmann::json& report, nlohmann::json& dump,
             int frames = 60000, const std::string& profile = "profile") {
        const fs::path dumpPath = run_.dir / "ui.json";
        fs::remove(dumpPath);
        const int code = run_.Race(play, script, report, run_.dir / profile,
                                   {"--ui-dump", dumpPath.string(), "--frames", std::to_string(frames)});
        dump = fs::exists(dumpPath) ? nlohmann::json::parse(ReadFileText(dumpPath), nullptr, false) : nlohmann::json();
        return code;
    }
    PlayRun run_;
};
}  // namespace

// Each mode's panel in the game-over window shows the reported result, with the money counted
// up to what was paid.
TEST_F(ResultsRace, EachModesPanelShowsTheReportedResult) {
    nlohmann::json r, ui;
    {
        SCOPED_TRACE("arena");
        ASSERT_EQ(Race("arena:QuarryRing", "0 key_down Up\n", r, ui), 0);
        ASSERT_TRUE(r.is_object() && ui.is_object()) << run_.reportText;
        EXPECT_EQ(Text(ui, "CheckpointScore"), Custom::ToCurrency(r["checkpoints"].get<int>()));
        EXPECT_EQ(Text(ui, "CheckpointMoney"), Money(r, "checkpointMoney"));
        EXPECT_EQ(Text(ui, "DriftMoney"), Money(r, "driftMoney"));
        EXPECT_EQ(Text(ui, "DriftScore"), Custom::ToHit(r["totalDrift"].get<double>()));
        EXPECT_EQ(Text(ui, "TotalMoney"), Money(r, "money"));
        EXPECT_EQ(Widget(ui, "TimeUpPay"), nullptr) << "the time-up window closed at game over";
    }
    {
        SCOPED_TRACE("training");
        ASSERT_EQ(Race("training:ForestCircuit", "0 key_down Up\n", r, ui), 0);
        ASSERT_TRUE(r.is_object() && ui.is_object()) << run_.reportText;
        EXPECT_EQ(Text(ui, "Score"), Text(ui, "TimeScore"));
        EXPECT_EQ(Text(ui, "TimeMoney"), Money(r, "cupMoney"));
        EXPECT_EQ(Text(ui, "DriftMoney"), Money(r, "driftMoney"));
        EXPECT_EQ(Text(ui, "TotalMoney"), Money(r, "money"));
        const std::string cup = r["cup"];
        EXPECT_EQ(Widget(ui, "CupGold") != nullptr, cup == "gold") << cup;
        EXPECT_EQ(Widget(ui, "CupSilver") != nullptr, cup == "silver");
        EXPECT_EQ(Widget(ui, "CupBronze") != nullptr, cup == "bronze");
        EXPECT_EQ(Widget(ui, "HiScoreText") != nullptr, r["hiScore"].get<bool>()) << "the new-record badge";
        EXPECT_NE(Widget(ui, "REPLAY"), nullptr) << "the race was recorded";
    }
    {
        SCOPED_TRACE("career");
        ASSERT_EQ(Race("career:Clubman/Clubman1", "0 key_down Up\n", r, ui), 0);
        ASSERT_TRUE(r.is_object() && ui.is_object()) << run_.reportText;
        const std::string rank = Custom::ToRank(r["rank"].get<float>());
        EXPECT_EQ(Text(ui, "Rank"), rank);
        const bool completed = r["completed"];
        EXPECT_EQ(Text(ui, completed ? "SuccessScore" : "FailedScore"), rank);
        EXPECT_EQ(Widget(ui, completed ? "FailedScore" : "SuccessScore"), nullptr);
        EXPECT_EQ(Text(ui, "Money"), Money(r, "money"));
        EXPECT_NE(Widget(ui, "NEXT"), nullptr);
    }
}

// Without a video the time-up window offers the purchase at the continue's price (100 a
// checkpoint) and counts down; a give-up ends the run there, well before the countdown would.
TEST_F(ResultsRace, ArenaTimeUpWindowAndItsGiveUp) {
    nlohmann::json r, ui;
    EXPECT_NE(Race("arena:QuarryRing", "0 key_down Up\n", r, ui, kWindowOpenFrames), 0) << "no game over yet";
    ASSERT_TRUE(ui.is_object());
    EXPECT_EQ(Widget(ui, "TimeUpWatchVideo"), nullptr);
    ASSERT_NE(Widget(ui, "TimeUpPay"), nullptr);
    EXPECT_EQ(Text(ui, "Amount"), "100") << "one checkpoint reached";
    const std::string left = Text(ui, "Counter");
    EXPECT_LT(left, "10") << "counting down";
    EXPECT_GT(left, "00");
    EXPECT_NE(Widget(ui, "TimeUpGiveUp"), nullptr);

    std::string script = "0 key_down Up\n";
    for (int t = 100; t <= 200; ++t) script += std::to_string(t) + " tap TimeUpGiveUp\n";
    ASSERT_EQ(Race("arena:QuarryRing", script, r, ui, kWindowOpenFrames, "fresh"), 0);
    ASSERT_TRUE(r.is_object()) << run_.reportText;
    EXPECT_EQ(r["arena"]["timeouts"], 1);
    EXPECT_EQ(r["arena"]["continues"], 0);
    EXPECT_EQ(r["moneyPaid"], r["money"]) << "the run is paid once";
    EXPECT_EQ(Widget(ui, "TimeUpPay"), nullptr);
    EXPECT_EQ(Text(ui, "TotalMoney"), Money(r, "money"));
}
