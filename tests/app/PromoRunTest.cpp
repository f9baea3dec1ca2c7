// The menu's server messages and promoted games' banner in the real program against a loopback
// game server: the banner shows at the first opening and closes, the message button's badge
// counts the gift, its pop-up pays it, and the seen id and the money are saved.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "foundation/Custom.h"
#include "profile/UserBase.h"
#include "tests/app/RunRally.h"
#include "tests/support/FileText.h"
#include "tests/support/LoopbackGameServer.h"

namespace {
namespace fs = std::filesystem;

class PromoRun : public RallyRunTest {
protected:
    PromoRun() : RallyRunTest("rally_promo_") {}
};

int SavedMoney(const fs::path& data, const fs::path& dir) {
    if (RunRally({"--profile", "--data-dir", data.string()}, dir / "profile.json", dir / "profile_err.txt") != 0) return -1;
    const auto profile = nlohmann::json::parse(ReadFileText(dir / "profile.json"), nullptr, false);
    if (!profile.is_object()) return -1;
    for (const auto& k : profile["keys"])
        if (k["key"] == UserBase::kFinanceKey) return k["value"]["money"].get<int>();
    return -1;
}
}  // namespace

TEST_F(PromoRun, TheBannerClosesAndTheMessagesGiftIsPaidAndRemembered) {
    LoopbackGameServer server;
    server.SetMessages(nlohmann::ordered_json::array(
        {{{"id", "gift-1"}, {"title", "A GIFT"}, {"msg", "For the new season."}, {"odul", 500}}}));
    // A device that claimed its daily reward just now: the opening goes straight to the menu.
    const fs::path data = dir / "data";
    fs::create_directories(data);
    const std::string device = "0123456789abcdef0123456789abcdef";
    std::ofstream(data / "device_id") << device;
    server.SetDailyRewards(device, 1, Custom::UtcTimestampNow());
    const int before = SavedMoney(data, dir);
    ASSERT_GT(before, 0);

    ::setenv("RALLY_SERVER_KEY", server.signingKey().c_str(), 1);
    // Without --headless the program runs on the real clock, as the server's replies do.
    std::ofstream(dir / "promo.script") << "5 tap PromoBannerClose\n"
                                           "6.5 tap MessagesButton\n"
                                           "8 tap PopUpPositive\n"
                                           "9.5 quit\n";
    const fs::path dump = dir / "ui.json";
    const int code = RunRally({"--renderer", "null", "--data-dir", data.string(), "--server",
                               server.baseUrl(), "--input-script", (dir / "promo.script").string(), "--ui-dump",
                               dump.string()},
                              dir / "out.txt", dir / "err.txt");
    ::unsetenv("RALLY_SERVER_KEY");
    const std::string err = ReadFileText(dir / "err.txt");
    ASSERT_EQ(code, 0) << err;
    for (const char* name : {"PromoBannerClose", "MessagesButton", "PopUpPositive"})
        EXPECT_EQ(err.find(std::string("no active widget named '") + name + "'"), std::string::npos) << err;

    EXPECT_EQ(server.RequestsTo("/Message/server_msg.php").size(), 1u);
    ASSERT_EQ(server.RequestsTo("/Ads/oyunlarimiz.php").size(), 1u);
    EXPECT_TRUE(server.RequestsTo("/Ads/oyunlarimiz.php")[0].tokenValid);
    EXPECT_EQ(server.RequestsTo("/banners/game1.png").size(), 1u);

    const auto ui = nlohmann::json::parse(ReadFileText(dump), nullptr, false);
    ASSERT_TRUE(ui.is_object());
    bool button = false;
    for (const auto& w : ui["widgets"]) {
        EXPECT_NE(w["name"], "PromoBannerPicture") << "the banner was closed";
        EXPECT_NE(w["name"], "MessagesBadge") << "the only message was shown";
        button = button || w["name"] == "MessagesButton";
    }
    EXPECT_TRUE(button);

    EXPECT_EQ(SavedMoney(data, dir), before + 500);
    EXPECT_TRUE(fs::exists(data / "saves" / "Mesajlar.sav"));
}
