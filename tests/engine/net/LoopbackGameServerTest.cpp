// The loopback game server that integration tests play against: its protocol must hold up.
#include "tests/support/LoopbackGameServer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/JsonWriter.h"
#include "engine/net/ServerJson.h"
#include "engine/net/ServerToken.h"

namespace {

using namespace std::chrono_literals;
using ojson = nlohmann::ordered_json;

// Fixture for the server's protocol. Call goes through the same sign, post, parse and verify steps
// as a game client, so a non-null result has already had its token checked.
class LoopbackGameServerTest : public ::testing::Test {
protected:
    // Posts a signed form and returns the checked reply's data object (null when refused).
    ojson Call(const std::string& path, const ojson& data, std::string* rawBody = nullptr) {
        // Encoded once and used for both fields, so the token covers exactly the text that is
        // sent.
        const std::string text = ServerJson::EncodeJson(data);
        HttpForm form;
        form.AddField("data", text);
        form.AddField("token", ServerToken::Sign(text, server.signingKey()));
        auto r = client.PostForm(server.baseUrl() + path, form);
        EXPECT_TRUE(client.RunUntilDone(*r, 5s));
        // Expected even when the server refuses the call, since refusal codes arrive as successful
        // HTTP replies.
        EXPECT_TRUE(r->ok()) << r->error();
        // Copied before parsing, so a test can read the bare refusal code when the result is null.
        if (rawBody) *rawBody = r->body();
        auto reply = ServerJson::Parse(r->body());
        // nullptr converts to a JSON null, which callers test with is_null() or is_object().
        if (!reply || !reply->is_object() || !(*reply)["token"].is_string()) return nullptr;
        if (!ServerToken::VerifyReply((*reply)["data"], server.signingKey(), (*reply)["token"].get<std::string>()))
            return nullptr;
        return (*reply)["data"];
    }

    LoopbackGameServer server;
    HttpClient client;
};

TEST_F(LoopbackGameServerTest, LoginThenWriteAndReadSync) {
    const ojson service{{"playerId", "gp-77"}, {"email", "a@b.c"}, {"username", "ace"}, {"displayName", "Ace"},
                        {"media", {{"value__", 0}}}};
    // A first login: client_id 0 and an empty gs_id, so the player is identified only by the
    // device and the service profile.
    ojson login{{"client_id", 0},  {"gs_id", ""},    {"device_id", "dev-9"}, {"service_profile", service},
                {"source", "GameServices"}, {"v", "1.0"}, {"bundle", "com.rally.game"}};
    ojson data = Call("/Profile/user_login.php", login);
    ASSERT_TRUE(data.is_object());
    const ojson profile = data["profile"];
    EXPECT_GT(profile["client_id"].get<int64_t>(), 0);
    EXPECT_EQ(profile["gs_id"], "gp-77");
    EXPECT_EQ(profile["gs_username"], "ace");
    EXPECT_EQ(profile["device_id"], "dev-9");
    // The second login still sends client_id 0, so the matching id has to come from what the
    // server stored the first time.
    EXPECT_EQ(Call("/Profile/user_login.php", login)["profile"]["client_id"], profile["client_id"])
        << "the same account logs in again";

    ojson write{{"profile", profile},
                {"finance", {{"money", 500}, {"gold", 3}}},
                {"vehicle_inventory", {{"currentVehicleId", "SubaruXV"}, {"vehicles", ojson::array()}}},
                {"s", "Write"}, {"v", "1.0"}, {"bundle", "com.rally.game"}};
    ASSERT_TRUE(Call("/Profile/user_sync.php", write).is_object());
    // Looks straight into the server's store, so the write is proved without relying on a later
    // read.
    EXPECT_EQ(server.StoredProgress(profile["client_id"])["finance"]["money"], 500);

    // Sends money 1 where 500 is stored. Getting 500 back shows that a read returns the stored
    // progress and does not overwrite it with what was sent.
    ojson read{{"profile", profile}, {"finance", {{"money", 1}, {"gold", 3}}}, {"s", "Read"}, {"v", "1.0"},
               {"bundle", "com.rally.game"}};
    ojson back = Call("/Profile/user_sync.php", read);
    ASSERT_TRUE(back.is_object());
    EXPECT_EQ(back["finance"]["money"], 500);
    EXPECT_EQ(back["vehicles"]["currentVehicleId"], "SubaruXV") << "the reply calls the inventory \"vehicles\"";
    EXPECT_EQ(back["diff_state"], true);
    EXPECT_FALSE(back.contains("profile"));

    // Unknown clients and another account's client id are refused with the server's codes.
    std::string body;
    ojson stranger = read;
    // Only the id differs from the read that just succeeded, so the refusal can have no other
    // cause.
    stranger["profile"]["client_id"] = 999999;
    EXPECT_TRUE(Call("/Profile/user_sync.php", stranger, &body).is_null());
    EXPECT_EQ(body, "KULLANICI_BULUNAMADI");
    ojson other = login;
    // The account is known, but the id sent is not the one it was given. The server answers this
    // with a different code from that for an unknown client.
    other["client_id"] = 424242;
    EXPECT_TRUE(Call("/Profile/user_login.php", other, &body).is_null());
    EXPECT_EQ(body, "FARKLI_KULLANICI");
}

TEST_F(LoopbackGameServerTest, PromotionDailyRewardsAndAnalytics) {
    ojson games = Call("/Ads/oyunlarimiz.php", ojson{{"v", "1.0"}, {"bundle", "com.rally.game"}});
    ASSERT_TRUE(games.is_object());
    EXPECT_EQ(games["interval"], 240);
    EXPECT_EQ(games["max_gosterim"], 3);
    const std::string encoded = games["oyunlar"][0]["banner_url"];
    EXPECT_EQ(encoded.find("://"), std::string::npos) << "the banner address travels URL-encoded";
    // The address has to be decoded before it can be fetched; the encoded text is not a usable
    // URL.
    auto picture = client.GetTexture(HttpForm::PercentDecode(encoded));
    ASSERT_TRUE(client.RunUntilDone(*picture, 5s));
    EXPECT_EQ(picture->texture().width, 400);
    EXPECT_EQ(picture->texture().height, 100);

    // These endpoints take plain unsigned fields and their answers are compared as raw text, so
    // Call, which demands a token, does not fit.
    auto post = [&](const std::string& path, const std::string& device) {
        HttpForm f;
        f.AddField("d", device);
        f.AddField("v", "1.0");
        f.AddField("bundle", "com.rally.game");
        auto r = client.PostForm(server.baseUrl() + path, f);
        EXPECT_TRUE(client.RunUntilDone(*r, 5s));
        return r->body();
    };
    EXPECT_EQ(post("/Rewards/daily_rewards_new.php", "dev-1"), "NOT_CLAIMED");
    post("/Rewards/claim_daily_rewards_new.php", "dev-1");
    // Searches for the quoted member name, since a reward that is due is reported as an object
    // with "d".
    EXPECT_EQ(post("/Rewards/daily_rewards_new.php", "dev-1").find("\"d\""), std::string::npos)
        << "no reward is due again within the wait";
    // From here rewards are due at once, so dev-2 gets its stored 3 back without having claimed
    // first.
    server.SetDailyRewardWait(0);
    server.SetDailyRewards("dev-2", 3, 1);
    EXPECT_EQ(post("/Rewards/daily_rewards_new.php", "dev-2"), R"({"d":3})");

    HttpForm hit;
    hit.AddField("v", "1");
    hit.AddField("t", "event");
    auto r = client.PostForm(server.baseUrl() + "/collect", hit);
    ASSERT_TRUE(client.RunUntilDone(*r, 5s));
    EXPECT_TRUE(r->ok());
    // Fatal, because the next line indexes the first recorded request.
    ASSERT_EQ(server.RequestsTo("/collect").size(), 1u);
    EXPECT_EQ(server.RequestsTo("/collect")[0].Field("t"), "event");
}

}  // namespace
