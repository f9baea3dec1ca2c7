// Every licence course driven as the cup-time tool drives it, through `rally --play licence:`
// headless: the throttle held and the assist steering, a brake course braked to a stop in its
// box. The cup times come from these runs, so each wins gold; a brake course driven through its
// box fails.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/save/SaveStore.h"
#include "foundation/UserLicense.h"
#include "profile/UserBase.h"
#include "tests/support/FileText.h"
#include "tools/cuptimes/StopDriver.h"

namespace {
namespace fs = std::filesystem;

class LicenceCupTimes : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("rally_licence_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        std::ofstream(dir_ / "throttle.script") << "0 key_down Up\n";
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        if (!HasFailure()) fs::remove_all(dir_);
    }
    /// The licence of a class in licenses.json.
    static nlohmann::json Licence(const std::string& cls) {
        const auto doc = nlohmann::json::parse(ReadFileText(fs::path(RALLY_CONTENT_DIR) / "licenses.json"));
        for (const auto& l : doc.at("licenses"))
            if (l.at("vehicleClass") == cls) return l;
        return {};
    }
    /// One course (1-based) from a fresh profile; its report, or null when there was none.
    nlohmann::json Drive(const std::string& cls, size_t course, bool stop) {
        const fs::path report = dir_ / "report.json";
        fs::remove(report);
        Engine::Get().ResetForTests();
        Input::Reset();
        std::vector<std::string> args = {"--headless", "--renderer", "null", "--seed", "1", "--data-dir",
                                         (dir_ / ("data" + std::to_string(runs_++))).string(), "--play",
                                         "licence:" + cls + "/" + std::to_string(course), "--race-report",
                                         report.string(), "--frames", "60000"};
        if (!stop) args.insert(args.end(), {"--input-script", (dir_ / "throttle.script").string()});
        std::unique_ptr<StopDriver> driver;
        if (stop) driver = std::make_unique<StopDriver>();
        const int code = RallyApp(RallyOptions::Parse(args)).Run();
        driver.reset();
        EXPECT_EQ(code, 0);
        return fs::exists(report) ? nlohmann::json::parse(ReadFileText(report)) : nlohmann::json();
    }

    fs::path dir_;
    int runs_ = 0;
};
}  // namespace

TEST_P(LicenceCupTimes, EveryCourseDrivenAsTheToolDrivesItWinsGold) {
    const nlohmann::json licence = Licence(GetParam());
    ASSERT_TRUE(licence.is_object());
    const auto& courses = licence.at("courses");
    for (size_t i = 0; i < courses.size(); ++i) {
        const std::string mission = courses[i].at("missionType");
        SCOPED_TRACE("course " + std::to_string(i + 1) + " " + mission);
        const nlohmann::json r = Drive(GetParam(), i + 1, mission == "Brake");
        ASSERT_TRUE(r.is_object());
        EXPECT_EQ(r["licence"]["course"], i + 1);
        EXPECT_EQ(r["licence"]["courseMission"], mission);
        EXPECT_TRUE(r["licence"]["completed"].get<bool>());
        EXPECT_FALSE(r["licence"]["crashed"].get<bool>());
        EXPECT_EQ(r["cup"], "gold");
        EXPECT_LE(r["lapTime"].get<float>(), courses[i].at("goldCupScore").get<float>());
        EXPECT_GT(r["lapTime"].get<float>(), courses[i].at("goldCupScore").get<float>() - 0.5f) << "gold is the run rounded up";
        // The saved profile holds the course with its gold cup (a brake course's stop included).
        std::map<VehicleClass, UserLicense> records;
        ASSERT_TRUE(SaveStore(dir_ / ("data" + std::to_string(runs_ - 1))).Load(UserBase::kLicensesKey, records).ok());
        ASSERT_EQ(records.size(), 1u);
        const UserLicenseCourse* saved = records.begin()->second.FindCourseByInd(courses[i].at("index").get<int>());
        ASSERT_NE(saved, nullptr);
        EXPECT_EQ(saved->cups, (std::vector<CupType>{CupType::Gold}));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryLicence, LicenceCupTimes, ::testing::Values("Rally2WD", "GroupB", "Crossover", "Rally4WD"));

// Full throttle through the stop box: a wheel leaves it, and the course is failed, not finished.
TEST_F(LicenceCupTimes, ABrakeCourseDrivenThroughItsBoxFails) {
    const nlohmann::json licence = Licence("Rally2WD");
    size_t brake = 0;
    while (licence.at("courses")[brake].at("missionType") != "Brake") ++brake;
    const nlohmann::json r = Drive("Rally2WD", brake + 1, false);
    ASSERT_TRUE(r.is_object());
    EXPECT_FALSE(r["licence"]["completed"].get<bool>());
    EXPECT_TRUE(r["licence"]["crashed"].get<bool>());
    EXPECT_EQ(r["licence"]["cup"], "none");
    EXPECT_EQ(r["moneyPaid"], 0);
}
