// Whole training races through `rally --play`, headless with no renderer, driven by an input
// script that only holds the throttle: the driving assist steers along the route.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "tests/app/PlayRun.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/save/SaveStore.h"
#include "profile/UserBase.h"
#include "profile/UserFinance.h"
#include "profile/UserStatics.h"
#include "tests/support/FileText.h"

namespace {
namespace fs = std::filesystem;

// The track's catalogue entry (its cup times).
nlohmann::json TrackEntry(const std::string& sceneName) {
    const auto tracks = nlohmann::json::parse(ReadFileText(fs::path(RALLY_CONTENT_DIR) / "tracks.json"));
    for (const auto& t : tracks.at("tracks"))
        if (t.at("sceneName") == sceneName) return t;
    return {};
}

class TrainingRace : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { run_.Open("rally_training_"); }
    void TearDown() override { run_.Close(HasFailure()); }

    /// One race of the track with the script's text; the run's exit code, the report in `report`.
    /// Each race starts from a fresh profile unless `dataDir` names the profile to go on with.
    int Race(const std::string& track, const std::string& script, nlohmann::json& report,
             const std::vector<std::string>& extra = {}, fs::path dataDir = {}) {
        if (dataDir.empty()) dataDir = dir_ / ("data" + std::to_string(runs_));
        ++runs_;
        const int code = run_.Race("training:" + track, script, report, dataDir, extra);
        reportText = run_.reportText;
        return code;
    }

    PlayRun run_;
    const fs::path& dir_ = run_.dir;
    std::string reportText;
    int runs_ = 0;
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

// Two races on one profile: the second starts with the first one's money, and the stored
// profile holds both races' earnings and the track's statistics of both.
TEST_F(TrainingRace, MoneyAndStatisticsLastAcrossRuns) {
    const std::string track = "HarbourSprint";
    const fs::path data = dir_ / "kept";
    nlohmann::json first, second;
    ASSERT_EQ(Race(track, "0 key_down Up\n", first, {}, data), 0);
    ASSERT_EQ(Race(track, "0 key_down Down\n10 key_up Down\n10 key_down Up\n", second, {}, data), 0);
    ASSERT_TRUE(first.is_object() && second.is_object()) << reportText;
    EXPECT_EQ(second["balanceBefore"], first["balanceAfter"]);

    SaveStore store(data);
    UserFinance finance;
    ASSERT_TRUE(store.Load(UserBase::kFinanceKey, finance).ok());
    EXPECT_EQ(finance.money, 36000 + first["money"].get<int>() + second["money"].get<int>());
    UserStatics statics;
    ASSERT_TRUE(store.Load(UserBase::kStaticsKey, statics).ok());
    const TrackStat* stat = nullptr;
    for (const TrackStat& t : statics.trackStats)
        if (t.track == track) stat = &t;
    ASSERT_NE(stat, nullptr);
    const float best = std::min(first["lapTime"].get<float>(), second["lapTime"].get<float>());
    EXPECT_LT(first["lapTime"].get<float>(), second["lapTime"].get<float>()) << "the second start was late";
    EXPECT_FLOAT_EQ(stat->stats.bestTime, best);
    EXPECT_FLOAT_EQ(stat->stats.totalDrift, first["totalDrift"].get<float>() + second["totalDrift"].get<float>());
    EXPECT_GE(statics.totalPlayed, 2);
}
