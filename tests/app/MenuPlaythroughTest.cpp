// A player's whole session through the real program, headless: from the opening through the
// menus to a career event, into its garage to buy a car and upgrade it to the event's level, back
// to the main screen and on to a training track in that car, a race driven with the assist to
// game over, and the results window's exit back to the menu. Asserted through the UI dump, the
// race report and the saved profile as `rally --profile` prints it.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/boot/EngineSubsystems.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "foundation/CupType.h"
#include "foundation/Custom.h"
#include "foundation/VehicleClass.h"
#include "profile/UserBase.h"
#include "race/GameManager.h"
#include "scenes/GameContent.h"
#include "tests/app/RunRally.h"
#include "tests/support/FileText.h"

namespace {
namespace fs = std::filesystem;

// A profile whose first licence is passed and whose first season is done up to its last event,
// written by the game's own profile code: the other modes and that class's cars are open to it,
// and that last event asks for a car a level above the class's better car as bought.
void PrepareProfile(const fs::path& data) {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(0.02));
    EngineSubsystems::Start({.dataDir = data.string()});
    GameContent& content = GameContent::Install(RALLY_CONTENT_DIR);
    GameContent::ResetState();
    auto* gm = GameObject::Create("GameManager")->AddComponent<GameManager>();
    gm->allSettings = content.NewSettings();
    Engine::Get().Step();
    ASSERT_TRUE(gm->Ready());
    bool passed = false;
    for (int course = 0; course < 10 && !passed; ++course)
        passed = gm->LicenseCoursePassed(VehicleClass::Rally2WD, course, 10.0f, CupType::Gold, true);
    ASSERT_TRUE(passed);
    for (const char* event : {"Clubman1", "Clubman2", "Clubman3", "Clubman4"}) gm->CompleteEvent("Clubman", event);
    Engine::Get().ResetForTests();
    GameContent::ResetState();
}

const nlohmann::json* Widget(const nlohmann::json& dump, const std::string& name) {
    for (const auto& w : dump["widgets"])
        if (w["name"] == name) return &w;
    return nullptr;
}

class MenuPlaythrough : public RallyRunTest {
protected:
    MenuPlaythrough() : RallyRunTest("rally_playthrough_") {}
};
}  // namespace

TEST_F(MenuPlaythrough, FromTheOpeningToARaceAndBackToTheMenu) {
    const fs::path data = dir / "data";
    PrepareProfile(data);
    // Times are game seconds: the menus run at 30 frames a second, the race at its own rate.
    std::ofstream(dir / "session.script") << "# the career: the first season's last event, level 3\n"
                                             "2 tap PlayButton\n"
                                             "3.5 tap ModeTile_Career\n"
                                             "5 tap SeasonTile_Clubman\n"
                                             "6.5 tap EventTile_4\n"
                                             "# its garage: the second car of the season, bought and upgraded\n"
                                             "9.5 tap GarageNext\n"
                                             "11 tap GarageBuy\n"
                                             "12.5 tap GarageUpgrade\n"
                                             "# back to the main screen\n"
                                             "15 tap BackButton\n17 tap BackButton\n19 tap BackButton\n21 tap BackButton\n"
                                             "# the training track in that car\n"
                                             "23 tap PlayButton\n"
                                             "24.5 tap ModeTile_Training\n"
                                             "26 tap TrackTile_ForestCircuit\n"
                                             "29 tap GarageGo\n"
                                             "29 key_down Up\n"
                                             "# after game over the results window's exit\n"
                                             "120 tap EXIT\n130 tap EXIT\n140 tap EXIT\n150 tap EXIT\n160 tap EXIT\n"
                                             "170 key_up Up\n"
                                             "180 quit\n";
    const fs::path dump = dir / "ui.json", report = dir / "report.json";
    const int code = RunRally({"--headless", "--renderer", "null", "--seed", "1", "--data-dir", data.string(),
                               "--input-script", (dir / "session.script").string(), "--ui-dump", dump.string(),
                               "--race-report", report.string(), "--frames", "40000"},
                              dir / "out.txt", dir / "err.txt");
    const std::string err = ReadFileText(dir / "err.txt");
    ASSERT_EQ(code, 0) << err;
    for (const char* name : {"PlayButton", "ModeTile_Career", "SeasonTile_Clubman", "EventTile_4", "GarageNext",
                             "GarageBuy", "GarageUpgrade", "BackButton", "ModeTile_Training", "TrackTile_ForestCircuit",
                             "GarageGo"})
        EXPECT_EQ(err.find(std::string("no active widget named '") + name + "'"), std::string::npos) << err;

    // The race: a training run on the chosen track in the car bought and upgraded, finished and paid.
    const auto r = nlohmann::json::parse(ReadFileText(report), nullptr, false);
    ASSERT_TRUE(r.is_object()) << err;
    EXPECT_EQ(r["mode"], "training");
    EXPECT_EQ(r["track"], "ForestCircuit");
    EXPECT_EQ(r["vehicle"], "KovanRook");
    EXPECT_GT(r["moneyPaid"].get<int>(), 0);
    EXPECT_EQ(r["balanceBefore"], 36000 - 18000 - 3500) << "the fresh profile's money less the car and its upgrade";

    // Back on the main screen, with the new balance on the money label.
    const auto ui = nlohmann::json::parse(ReadFileText(dump), nullptr, false);
    ASSERT_TRUE(ui.is_object());
    for (const char* name : {"PlayButton", "GarageButton", "LicensesButton", "OptionsButton"})
        EXPECT_NE(Widget(ui, name), nullptr) << name << " is not on the screen at the end";
    EXPECT_EQ(Widget(ui, "EXIT"), nullptr) << "the results window is still shown";

    // The saved profile, as the program itself reads it.
    ASSERT_EQ(RunRally({"--profile", "--data-dir", data.string()}, dir / "profile.json", dir / "profile_err.txt"), 0);
    const auto profile = nlohmann::json::parse(ReadFileText(dir / "profile.json"), nullptr, false);
    ASSERT_TRUE(profile.is_object());
    nlohmann::json finance, vehicles;
    for (const auto& k : profile["keys"]) {
        if (k["key"] == UserBase::kFinanceKey) finance = k["value"];
        if (k["key"] == UserBase::kVehiclesKey) vehicles = k["value"];
    }
    const int balance = r["balanceAfter"].get<int>();
    EXPECT_EQ(finance["money"], balance);
    EXPECT_NE(balance, 36000);
    EXPECT_EQ(vehicles["currentVehicleId"], "KovanRook");
    nlohmann::json rook;
    for (const auto& v : vehicles["vehicles"])
        if (v["vehicleId"] == "KovanRook") rook = v;
    EXPECT_EQ(rook["currentLevel"], 3) << "the car as bought is level 2, one upgrade up";
    EXPECT_EQ(rook["lastUpgradeInd"], 0);
    const auto* money = Widget(ui, "MoneyLabel");
    ASSERT_NE(money, nullptr);
    EXPECT_EQ((*money)["text"], Custom::ToCurrency(balance)) << "the money label did not roll to the new balance";
}

// With screenshots every N frames, a dump goes with each, under the same frame number; the
// last one at exit holds the main menu with its rectangles inside the frame.
TEST_F(MenuPlaythrough, UiDumpsGoWithTheNumberedScreenshots) {
    const fs::path shot = dir / "shot.png", dump = dir / "ui.json";
    const int code = RunRally({"--headless", "--renderer", "gl", "--data-dir", (dir / "data").string(), "--frames", "40",
                               "--screenshot", shot.string(), "--screenshot-every", "20", "--ui-dump", dump.string()},
                              dir / "out.txt", dir / "err.txt");
    ASSERT_EQ(code, 0) << ReadFileText(dir / "err.txt");
    for (const char* n : {"_000020", "_000040"}) {
        EXPECT_TRUE(fs::exists(dir / (std::string("shot") + n + ".png"))) << n;
        const auto numbered = nlohmann::json::parse(ReadFileText(dir / (std::string("ui") + n + ".json")), nullptr, false);
        EXPECT_TRUE(numbered.is_object()) << n;
    }
    const auto ui = nlohmann::json::parse(ReadFileText(dump), nullptr, false);
    ASSERT_TRUE(ui.is_object());
    const int w = ui["screen"]["w"], h = ui["screen"]["h"];
    EXPECT_EQ(w, 1280);
    const nlohmann::json* play = Widget(ui, "PlayButton");
    ASSERT_NE(play, nullptr);
    EXPECT_EQ((*play)["kind"], "button");
    EXPECT_EQ((*play)["text"], "PLAY");
    EXPECT_EQ((*play)["enabled"], true);
    const auto& r = (*play)["rect"];
    EXPECT_GE(r[0].get<int>(), 0);
    EXPECT_LE(r[0].get<int>() + r[2].get<int>(), w);
    EXPECT_LE(r[1].get<int>() + r[3].get<int>(), h);
}
