// Whole training races through `rally --play`, headless with no renderer, driven by an input
// script that only holds the throttle: the driving assist steers along the route.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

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

// The track's catalogue entry (its cup times).
nlohmann::json TrackEntry(const std::string& sceneName) {
    const auto tracks = nlohmann::json::parse(ReadAll(fs::path(RALLY_CONTENT_DIR) / "tracks.json"));
    for (const auto& t : tracks.at("tracks"))
        if (t.at("sceneName") == sceneName) return t;
    return {};
}

class TrainingRace : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rally_training_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        if (!HasFailure()) fs::remove_all(dir_);
    }

    /// One race of the track with the script's text; the run's exit code, the report in `report`.
    int Race(const std::string& track, const std::string& script, nlohmann::json& report,
             const std::vector<std::string>& extra = {}) {
        const fs::path scriptPath = dir_ / "input.script";
        const fs::path reportPath = dir_ / "report.json";
        std::ofstream(scriptPath) << script;
        fs::remove(reportPath);
        Engine::Get().ResetForTests();
        Input::Reset();
        std::vector<std::string> args = {"--headless", "--renderer", "null", "--seed", "1", "--data-dir",
                                         (dir_ / "data").string(), "--play", "training:" + track, "--input-script",
                                         scriptPath.string(), "--race-report", reportPath.string(), "--frames",
                                         "60000"};
        args.insert(args.end(), extra.begin(), extra.end());
        const int code = RallyApp(RallyOptions::Parse(args)).Run();
        reportText = fs::exists(reportPath) ? ReadAll(reportPath) : "";
        report = nlohmann::json::parse(reportText, nullptr, false);
        return code;
    }

    fs::path dir_;
    std::string reportText;
};
}  // namespace

// The cup times come from this very drive, so the run wins gold and is paid for it.
TEST_P(TrainingRace, ThrottleWithTheAssistFinishesWithinTheGoldTime) {
    const std::string track = GetParam();
    const nlohmann::json entry = TrackEntry(track);
    ASSERT_FALSE(entry.is_null());
    nlohmann::json r;
    ASSERT_EQ(Race(track, "0 key_down Up\n", r), 0);
    ASSERT_TRUE(r.is_object()) << reportText;
    EXPECT_EQ(r["mode"], "training");
    EXPECT_EQ(r["track"], track);
    EXPECT_EQ(r["mission"], "TimeTrial");
    EXPECT_EQ(r["racers"], 1);
    const float lap = r["lapTime"].get<float>();
    EXPECT_GT(lap, 20.0f);
    EXPECT_LE(lap, entry["goldCupScore"].get<float>());
    EXPECT_EQ(r["cup"], "gold") << reportText;
    EXPECT_EQ(r["cupMoney"], 3000) << "the training mode's gold money, paid on every cup won";
    EXPECT_EQ(r["money"].get<int>(), r["driftMoney"].get<int>() + r["cupMoney"].get<int>() + r["checkpointMoney"].get<int>());
    EXPECT_EQ(r["moneyPaid"], r["money"]);
    EXPECT_EQ(r["balanceAfter"].get<int>() - r["balanceBefore"].get<int>(), r["money"].get<int>());
    EXPECT_EQ(r["balanceBefore"], 36000) << "a fresh profile's money";
}

INSTANTIATE_TEST_SUITE_P(EveryTrainingTrack, TrainingRace,
                         ::testing::Values("ForestCircuit", "CanyonRoute", "GlacierPass", "HarbourSprint"));

// Holding the brake past the bronze margin (the car only creeps), then driving on: the race
// finishes without a cup and is paid the consolation money only.
TEST_F(TrainingRace, StartingLateMissesTheBronzeTime) {
    const std::string track = "HarbourSprint";
    const nlohmann::json entry = TrackEntry(track);
    const float gold = entry["goldCupScore"].get<float>(), bronze = entry["bronzeCupScore"].get<float>();
    const float wait = bronze - gold + 20.0f;
    nlohmann::json r;
    ASSERT_EQ(Race(track, "0 key_down Down\n" + std::to_string(wait) + " key_up Down\n", r), 0);
    ASSERT_TRUE(r.is_object()) << reportText;
    EXPECT_GT(r["lapTime"].get<float>(), bronze);
    EXPECT_EQ(r["cup"], "none");
    EXPECT_EQ(r["cupMoney"], 0);
    const int consolation = r["money"].get<int>() - r["driftMoney"].get<int>();
    EXPECT_GE(consolation, 100);
    EXPECT_LE(consolation, 799);
    EXPECT_EQ(r["moneyPaid"], r["money"]);
}

// --vehicle puts another catalogue car on the grid for the run: the same drive takes another time.
TEST_F(TrainingRace, AnotherCatalogueCarDrivesTheRun) {
    nlohmann::json standard, other;
    ASSERT_EQ(Race("ForestCircuit", "0 key_down Up\n", standard), 0);
    ASSERT_EQ(Race("ForestCircuit", "0 key_down Up\n", other, {"--vehicle", "ArvenaBastion"}), 0);
    ASSERT_TRUE(standard.is_object() && other.is_object()) << reportText;
    EXPECT_NE(standard["lapTime"], other["lapTime"]);
    EXPECT_EQ(other["balanceBefore"], standard["balanceBefore"]);
}
