// The daily reward through the real program, headless, against a loopback game server: a new
// player's opening asks the server, shows the reward window, a tap claims the first day, and the
// saved profile (as `rally --profile` prints it) holds the coins and the claimed day.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "profile/UserBase.h"
#include "tests/app/RunRally.h"
#include "tests/support/FileText.h"
#include "tests/support/LoopbackGameServer.h"

namespace {
namespace fs = std::filesystem;

class DailyRewardRun : public RallyRunTest {
protected:
    DailyRewardRun() : RallyRunTest("rally_daily_reward_") {}
    // The program with this input script against the loopback server; its exit code.
    int Run(const std::string& script, const fs::path& dump) {
        std::ofstream(dir / "session.script") << script;
        return RunRally({"--headless", "--renderer", "null", "--data-dir", (dir / "data").string(), "--server",
                         server.baseUrl(), "--input-script", (dir / "session.script").string(), "--ui-dump",
                         dump.string(), "--frames", "20000"},
                        dir / "out.txt", dir / "err.txt");
    }
    nlohmann::json ProfileKey(const char* key) {
        EXPECT_EQ(RunRally({"--profile", "--data-dir", (dir / "data").string()}, dir / "profile.json", dir / "perr.txt"), 0);
        const auto profile = nlohmann::json::parse(ReadFileText(dir / "profile.json"), nullptr, false);
        for (const auto& k : profile["keys"])
            if (k["key"] == key) return k["value"];
        return {};
    }
    LoopbackGameServer server;
};

const nlohmann::json* Widget(const nlohmann::json& dump, const std::string& name) {
    for (const auto& w : dump["widgets"])
        if (w["name"] == name) return &w;
    return nullptr;
}
}  // namespace

TEST_F(DailyRewardRun, TheOpeningShowsTheRewardAndATapClaimsIt) {
    // Before the tap the window shows with the first day open. The headless clock runs ahead
    // of the server's replies: the window opens when the reply is in and waits for the player,
    // so the script acts late.
    const fs::path before = dir / "before.json";
    ASSERT_EQ(Run("60 quit\n", before), 0) << ReadFileText(dir / "err.txt");
    const auto shown = nlohmann::json::parse(ReadFileText(before), nullptr, false);
    ASSERT_TRUE(shown.is_object());
    const nlohmann::json* claim = Widget(shown, "DailyRewardClaim");
    ASSERT_NE(claim, nullptr) << "no claim button on the opening screen";
    EXPECT_EQ((*claim)["kind"], "button");
    std::vector<std::string> days;
    for (const auto& w : shown["widgets"])
        if (w["name"] == "Title" && w["text"].get<std::string>().rfind("DAY ", 0) == 0) days.push_back(w["text"]);
    EXPECT_EQ(days, (std::vector<std::string>{"DAY 1", "DAY 2", "DAY 3", "DAY 4", "DAY 5", "DAY 6", "DAY 7"}));
    EXPECT_TRUE(server.RequestsTo("/Rewards/claim_daily_rewards_new.php").empty());

    const fs::path after = dir / "after.json";
    ASSERT_EQ(Run("60 tap DailyRewardClaim\n75 quit\n", after), 0) << ReadFileText(dir / "err.txt");
    const std::string err = ReadFileText(dir / "err.txt");
    EXPECT_EQ(err.find("no active widget named 'DailyRewardClaim'"), std::string::npos) << err;
    EXPECT_EQ(err.find("covered"), std::string::npos) << err;
    const auto asked = server.RequestsTo("/Rewards/daily_rewards_new.php");
    const auto claims = server.RequestsTo("/Rewards/claim_daily_rewards_new.php");
    ASSERT_EQ(claims.size(), 1u);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(claims[0].Field("d"), asked.back().Field("d")) << "the claim names the device that asked";

    // The menu follows the window.
    const auto menu = nlohmann::json::parse(ReadFileText(after), nullptr, false);
    ASSERT_TRUE(menu.is_object());
    EXPECT_NE(Widget(menu, "PlayButton"), nullptr) << "the menu did not follow the claim";
    EXPECT_NE(Widget(menu, "FreeCoinsButton"), nullptr);
    EXPECT_EQ(Widget(menu, "DailyRewardClaim"), nullptr);

    EXPECT_EQ(ProfileKey(UserBase::kDailyRewardsKey), 1);
    EXPECT_GT(ProfileKey(UserBase::kDailyRewardTimeKey).get<int64_t>(), 0);
    EXPECT_EQ(ProfileKey(UserBase::kFinanceKey)["money"], 36000 + 500) << "a new profile's money and day 1's coins";
}
