// A licence driven through its windows in the real program, headless with no renderer: the
// last course of licence SS at full throttle, then its result window, the licence-passed
// window, the course list or the bonus-car window, and the claim that takes the car to the
// menu. Each run stops at a chosen frame and dumps the visible widgets; taps go by name.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/RallyApp.h"
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/save/SaveStore.h"
#include "foundation/Custom.h"
#include "profile/UserBase.h"
#include "foundation/UserLicense.h"
#include "profile/UserVehicle.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {
constexpr const char* kPlay = "licence:Rally4WD/6";  // licence SS's last course, a race the throttle wins
constexpr const char* kBonusCar = "QuillonVantor";
// The headless clock steps 0.02 s a frame; the course ends before 42 s of the script's clock.
constexpr int kFramesPerSecond = 50;
constexpr int kCourseOver = 44;

class LicenceWindowsRun : public ::testing::Test {
protected:
    fs::path dir_;

    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("licence_windows_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override {
        Engine::Get().ResetForTests();
        if (!HasFailure()) fs::remove_all(dir_);
    }

    /// Drives the course with the throttle held, taps `taps` (second, name) and stops after
    /// `seconds`; returns the widgets then visible (name -> text; repeated names keep the first).
    std::map<std::string, std::string> Run(const std::vector<std::pair<int, std::string>>& taps, int seconds,
                                           const std::string& profile = "profile") {
        std::string script = "0 key_down Up\n";
        for (const auto& [at, name] : taps) script += std::to_string(at) + " tap " + name + "\n";
        const fs::path scriptPath = dir_ / "input.script", dump = dir_ / "ui.json";
        std::ofstream(scriptPath) << script;
        fs::remove(dump);
        Engine::Get().ResetForTests();
        Input::Reset();
        const std::vector<std::string> args = {"--headless", "--renderer", "null", "--seed", "1", "--data-dir",
                                               (dir_ / profile).string(), "--play", kPlay, "--input-script",
                                               scriptPath.string(), "--ui-dump", dump.string(), "--frames",
                                               std::to_string(seconds * kFramesPerSecond)};
        EXPECT_EQ(RallyApp(RallyOptions::Parse(args)).Run(), 0);
        std::map<std::string, std::string> widgets;
        const auto j = nlohmann::json::parse(ReadFileText(dump), nullptr, false);
        if (j.is_discarded()) return widgets;
        for (const auto& w : j["widgets"]) widgets.emplace(w.value("name", ""), w.value("text", ""));
        return widgets;
    }
};
}  // namespace

// The course's result, then next: the licence-passed window with licence SS's text, back to
// the course list with every course's tile and the go and demo buttons.
TEST_F(LicenceWindowsRun, TheResultThePassedWindowAndBackToTheCourses) {
    auto ui = Run({}, kCourseOver);
    EXPECT_EQ(ui["Title"], "SS - 6");
    EXPECT_TRUE(ui.count("Passed")) << "the success panel";
    EXPECT_FALSE(ui.count("Failed") || ui.count("Crashed"));
    EXPECT_EQ(ui["Amount"], Custom::ToCurrency(2500)) << "the gold money counted up";
    EXPECT_TRUE(ui.count("CourseNext"));

    const int next = kCourseOver;
    ui = Run({{next, "CourseNext"}}, next + 4);
    EXPECT_FALSE(ui.count("CourseNext"));
    EXPECT_EQ(ui["Title"], "You have passed License SS!");
    EXPECT_TRUE(ui.count("LicenseFinishedBack"));
    EXPECT_TRUE(ui.count("LicenseBonusOpen"));
    EXPECT_TRUE(ui.count("Picture")) << "the licence's card";

    ui = Run({{next, "CourseNext"}, {next + 4, "LicenseFinishedBack"}}, next + 8);
    EXPECT_FALSE(ui.count("LicenseFinishedBack"));
    for (int i = 1; i <= 6; ++i) EXPECT_TRUE(ui.count("CourseTile_" + std::to_string(i))) << i;
    EXPECT_FALSE(ui.count("CourseTile_7"));
    EXPECT_TRUE(ui.count("CourseGo") && ui.count("CourseDemo"));

    // Go drives the chosen course again (the race's time box shows), the demonstration replays
    // it (under the demonstration's title): either way the windows leave.
    const struct { const char* button; const char* widget; const char* text; } presses[] = {
        {"CourseGo", "TotalTime", nullptr}, {"CourseDemo", "Title", "DEMO"}};
    for (const auto& p : presses) {
        SCOPED_TRACE(p.button);
        ui = Run({{next, "CourseNext"}, {next + 4, "LicenseFinishedBack"}, {next + 8, p.button}}, next + 10);
        EXPECT_FALSE(ui.count("CourseGo") || ui.count("CourseTile_1"));
        ASSERT_TRUE(ui.count(p.widget));
        if (p.text) EXPECT_EQ(ui[p.widget], p.text);
    }
}

// Next, the bonus car's window with the car's name, and the claim: the game returns to the
// menu with the car owned and current in the saved profile.
TEST_F(LicenceWindowsRun, TheBonusCarIsClaimedAndTheGameReturnsToTheMenu) {
    const int next = kCourseOver;
    auto ui = Run({{next, "CourseNext"}, {next + 4, "LicenseBonusOpen"}}, next + 8);
    EXPECT_FALSE(ui.count("LicenseBonusOpen"));
    EXPECT_TRUE(ui.count("BonusClaim"));
    EXPECT_EQ(ui["CarName"], "Quillon Vantor");

    ui = Run({{next, "CourseNext"}, {next + 4, "LicenseBonusOpen"}, {next + 8, "BonusClaim"}}, next + 14, "claim");
    EXPECT_FALSE(ui.count("BonusClaim"));
    EXPECT_TRUE(ui.count("PlayButton")) << "the main menu";
    SaveStore store(dir_ / "claim");
    VehicleInventory inventory;
    ASSERT_TRUE(store.Load(UserBase::kVehiclesKey, inventory).ok());
    EXPECT_EQ(inventory.currentVehicleId, kBonusCar);
    bool owned = false;
    for (const UserVehicle& v : inventory.vehicles) owned |= v.vehicleId == kBonusCar;
    EXPECT_TRUE(owned);
    std::map<VehicleClass, UserLicense> records;
    ASSERT_TRUE(store.Load(UserBase::kLicensesKey, records).ok());
    ASSERT_TRUE(records.count(VehicleClass::Rally4WD));
    EXPECT_TRUE(records[VehicleClass::Rally4WD].IsCourseCompleted(5));
}
