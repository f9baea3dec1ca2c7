// Signed requests to the game server and the checks of its replies: the form's JSON text and
// token, the error codes, the reply object and the reply token, with real requests to a
// loopback server.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/net/HttpClient.h"
#include "foundation/GameBase.h"
#include "foundation/ServerForm.h"
#include "foundation/ServiceUserProfile.h"
#include "foundation/Strings.h"
#include "foundation/VehicleClass.h"
#include "frontend/TopMsgUI.h"
#include "profile/UserFinance.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/foundation/LogCapture.h"
#include "tests/support/LoopbackGameServer.h"

namespace {

using ojson = nlohmann::ordered_json;

// How many log lines start with `prefix`.
int StartingWith(const LogCapture& log, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix without scanning the rest of the line.
    for (const auto& l : log.lines) n += l.text.rfind(prefix, 0) == 0;
    return n;
}

// Each call fills a new form, so no field of one case can show up in the next.
std::string FormOf(const std::function<void(ServerForm&)>& fill) {
    ServerForm form;
    fill(form);
    return form.GetForm();
}

TEST(ServerFormTest, EncodesFieldsInTheServersDialect) {
    struct Case {
        const char* name;
        std::function<void(ServerForm&)> fill;
        std::string json;
    };
    // The texts are compared character by character, because the token is computed over exactly
    // this text. A comma is followed by a space and a colon is not, an enumeration becomes an
    // object with value__, and fields keep the order in which they were added.
    const std::vector<Case> cases = {
        {"number then text", [](ServerForm& f) { f.AddField("a", 1), f.AddField("b", "x"); }, R"({"a":1, "b":"x"})"},
        {"a finance record", [](ServerForm& f) { f.AddField("f", UserFinance(500, 3)); }, R"({"f":{"money":500, "gold":3}})"},
        {"a list of texts", [](ServerForm& f) { f.AddField("l", std::vector<std::string>{"p", "q"}); },
         R"({"l":["p", "q"]})"},
        {"an empty list", [](ServerForm& f) { f.AddField("l", std::vector<int>{}); }, R"({"l":[]})"},
        {"an enumeration", [](ServerForm& f) { f.AddField("c", VehicleClass::GroupB); }, R"({"c":{"value__":1}})"},
        {"bool, missing value, long and float",
         [](ServerForm& f) {
             // 5000000000 does not fit into 32 bits, so a narrowed value would show. An empty
             // optional has to be written as null, not left out.
             f.AddField("t", true), f.AddField("n", std::optional<int>()), f.AddField("l", int64_t{5000000000});
             f.AddField("x", 1.5f);
         },
         R"({"t":true, "n":null, "l":5000000000, "x":1.5})"},
        {"escapes", [](ServerForm& f) { f.AddField("s", std::string("q\"b\\\b\t\n\f\r\x01~")); },
         R"({"s":"q\"b\\\b\t\n\f\r\u0001~"})"},
        {"a nested record",
         [](ServerForm& f) { f.AddField("p", ServiceUserProfile{"id", "", "u", "D", SocialMediaName::GameServices}); },
         R"({"p":{"playerId":"id", "email":"", "username":"u", "displayName":"D", "media":{"value__":0}}})"},
        {"no fields", [](ServerForm&) {}, "{}"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormOf(c.fill), c.json) << c.name;
}

TEST(ServerFormTest, TokenIsTheDigestOfTheTextAndTheKey) {
    // The key is a plain run of one letter, so the expected digest below can be worked out again
    // with any SHA-256 tool.
    const std::string key(28, 'k');
    ServerForm form;
    form.AddField("a", 1);
    form.AddField("b", "x");
    // Called for its effect, not its result: the token and fieldsJson are read from the form
    // afterwards, so the text has to be built first.
    form.GetForm();
    // SHA-256 of {"a":1, "b":"x"} followed by 28 times "k".
    EXPECT_EQ(form.GetToken(key), "c71035704f37da3fac4bed1859e40fdcab628a7f029f8e3d98c4b1e4598c1bf3");
    // Same length and only the last letter differs, which shows that the whole key enters the
    // digest.
    EXPECT_NE(form.GetToken(std::string(27, 'k') + "j"), form.GetToken(key)) << "another key";
    ServerForm other;
    other.AddField("a", 2);
    other.AddField("b", "x");
    other.GetForm();
    EXPECT_NE(other.GetToken(key), form.GetToken(key)) << "another text";

    // The text is percent-encoded for the request body only. The token still covers the plain
    // text, so the receiver has to decode the field before it checks the digest.
    const HttpForm web = form.ToWebForm(key);
    EXPECT_EQ(web.Encode(), "data=" + HttpForm::PercentEncode(form.fieldsJson) + "&token=" + form.GetToken(key));
}

TEST(ServerFormTest, ErrorCodesAndTheirMessages) {
    const std::vector<std::string>& codes = Strings::serverErrors();
    ASSERT_EQ(codes.size(), 24u);
    EXPECT_EQ(codes.front(), "EKSIK_BILGI");
    EXPECT_EQ(codes[3], "KULLANICI_BULUNAMADI");
    EXPECT_EQ(codes[5], "TOKEN_HATALI");
    EXPECT_EQ(codes.back(), "MEYDAN_OKUMA_SONUCU_ZATEN_VAR");
    // Of the 24 codes just one has a message for the player. The others give an empty text, the
    // same as a code that is not in the list, so an empty result does not tell the two apart.
    for (const std::string& code : codes)
        EXPECT_EQ(Strings::GetServerErrorMsg(code), code == "KULLANICI_BULUNAMADI" ? "user_not_found_msg" : "") << code;
    EXPECT_EQ(Strings::GetServerErrorMsg("SOMETHING_ELSE"), "");
}

TEST(ServerFormTest, ReplyObjects) {
    struct Case {
        std::string body;
        bool object;
        // A missing data field counts as an empty object, while one of another type, such as 5,
        // leaves this empty. That keeps "nothing sent" and "wrong type sent" apart.
        std::optional<ojson> data;  // when an object
        // Empty when the field is missing or is not a text: the number 7 does not count as a
        // token.
        std::optional<std::string> token;
    };
    const std::vector<Case> cases = {
        {"[1, 2]", false, std::nullopt, std::nullopt},
        {"not json", false, std::nullopt, std::nullopt},
        {R"("text")", false, std::nullopt, std::nullopt},
        {R"({"token":"abc"})", true, ojson::object(), "abc"},
        {R"({"data":5, "token":"abc"})", true, std::nullopt, "abc"},
        {R"({"data":{"a":1}, "token":7})", true, ojson{{"a", 1}}, std::nullopt},
        {R"({})", true, ojson::object(), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Created anew for each body, so the line count below starts from zero.
        LogCapture log;
        std::optional<ServerResponse> r = GameBase::GetServerResponseObj(c.body);
        ASSERT_EQ(r.has_value(), c.object);
        // Invalid JSON and valid JSON that is not an object are treated alike: no reply object and
        // exactly one error line.
        if (!c.object) {
            ASSERT_EQ(log.lines.size(), 1u);
            EXPECT_EQ(log.lines[0].text.rfind("##### SUNUCU CEVABINI ALIRKEN HATA OLUŞTU: ", 0), 0u);
            continue;
        }
        EXPECT_EQ(r->data, c.data);
        EXPECT_EQ(r->token, c.token);
        // Data() has to give an object in each of these cases, even for the body where data was 5
        // and the field itself is empty.
        EXPECT_TRUE(r->Data().is_object());
    }
}

// Real requests to the loopback server, checked as the callers check them.
class ServerReplyTest : public EngineFixture {
protected:
    static constexpr const char* kPath = "/Ads/ad_list.php";

    void SetUp() override {
        EngineFixture::SetUp();
        // The test server's address has to be set before the first URL is built from a path.
        HttpClient::SetBaseUrl(server.baseUrl());
        top = GameObject::Create("Top")->AddComponent<TopMsgUI>();
        base = GameObject::Create("Base")->AddComponent<GameBase>();
        // The game gets the same key the server signs with, so a correctly signed reply passes the
        // handshake.
        base->allSettings.gameSettings.serverSignature = server.signingKey();
    }
    void TearDown() override {
        HttpClient::Main().CancelAll();  // no kept-alive connection holds the server's stop
        EngineFixture::TearDown();
        // The base URL is static and outlives the test, so it is cleared to keep later tests from
        // calling a server that is gone.
        HttpClient::SetBaseUrl("");
    }
    // Scripts the reply before sending, then drives the client until the request finishes or 5 s
    // pass. A timeout is recorded as a failure, but the request is still returned.
    std::shared_ptr<HttpRequest> Fetch(const LoopbackReply& reply) {
        server.ScriptReply(kPath, reply);
        auto request = HttpClient::Main().Get(HttpClient::Url(kPath));
        EXPECT_TRUE(HttpClient::Main().RunUntilDone(*request, std::chrono::seconds(5)));
        return request;
    }

    // As a member it lives on through TearDown, so the connections are cancelled while the server
    // still exists.
    LoopbackGameServer server;
    TopMsgUI* top = nullptr;
    GameBase* base = nullptr;
};

TEST_F(ServerReplyTest, TransportAndErrorCodeChecks) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool showMsg;
        bool includeServerError;
        // The result of CheckWWError: true tells the caller to drop the reply, false to go on and
        // read it.
        bool dropped;
        std::string shown;
        std::string logged;  // a log line that starts so; empty: none expected
    };
    // A code has to be the entire body: with one trailing space it is passed on as an ordinary
    // reply. An HTTP 500 that carries a body is passed on too, while an empty body is dropped.
    const std::vector<Case> cases = {
        {"user not found", LoopbackReply::ErrorCode("KULLANICI_BULUNAMADI"), true, true, true, "user_not_found_msg",
         "##### ServerSync => KULLANICI_BULUNAMADI"},
        {"user not found, quiet", LoopbackReply::ErrorCode("KULLANICI_BULUNAMADI"), false, true, true, "", ""},
        {"token wrong", LoopbackReply::ErrorCode("TOKEN_HATALI"), true, true, true, "", "##### ServerSync => TOKEN_HATALI"},
        {"codes not included", LoopbackReply::ErrorCode("TOKEN_HATALI"), true, false, false, "", ""},
        {"a code with more text", LoopbackReply::WithBody("TOKEN_HATALI "), true, true, false, "", ""},
        {"empty body", LoopbackReply::EmptyBody(), true, true, true, "", "##### ServerSync => SUNUCUDAN BOS CEVAP GELDI!!!"},
        {"HTTP 500 with a body", LoopbackReply::Status500(), true, true, false, "", ""},
        {"a reply", LoopbackReply::WithBody(R"({"data":{}})"), true, true, false, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the message of the previous case, which would otherwise be taken for one shown by
        // this case.
        top->Hide();
        auto request = Fetch(c.reply);
        // Starts after the request is done, so only lines written by the check itself are counted.
        LogCapture log;
        EXPECT_EQ(GameBase::CheckWWError(*request, Custom::DebugType::ServerSync, c.showMsg, c.includeServerError),
                  c.dropped);
        EXPECT_EQ(top->shownText(), c.shown);
        if (!c.logged.empty()) EXPECT_EQ(StartingWith(log, c.logged), 1);
    }
}

TEST_F(ServerReplyTest, NoConnectionShowsTheConnectionMessageWhenAsked) {
    server.Stop();
    // The quiet pass comes first, while no message has been shown yet; after the other pass its
    // text would still be there. The log line is expected in both, so showMsg affects only what
    // the player sees.
    for (bool showMsg : {false, true}) {
        auto request = HttpClient::Main().Get(HttpClient::Url(kPath));
        ASSERT_TRUE(HttpClient::Main().RunUntilDone(*request, std::chrono::seconds(5)));
        LogCapture log;
        EXPECT_TRUE(GameBase::CheckWWError(*request, Custom::DebugType::ServerLogin, showMsg, true));
        EXPECT_EQ(top->shownText(), showMsg ? "Please check your internet connection." : "");
        EXPECT_EQ(StartingWith(log, "##### ServerLogin => SUNUCUYA ERISIM YOK: "), 1);
    }
}

TEST_F(ServerReplyTest, ReplyTokenMustSignTheData) {
    // Nesting, quotes, a letter outside ASCII and a fraction make the signed text sensitive to any
    // change in how it is encoded, which the first case would reveal.
    const ojson data = {{"profile", {{"client_id", 5}, {"display_name", "Ümit \"the\" fast"}}}, {"n", 1.25}};
    struct Case {
        const char* name;
        std::string body;
        bool passes;
    };
    std::string upper = server.SignedBody(data, server.signingKey());
    // Searches from the end to find the token after the data. The searched text is 9 characters
    // long, so this is the first of the 64 hex digits; toupper leaves the decimal ones as they
    // are.
    const size_t at = upper.rfind("\"token\":\"") + 9;
    for (size_t i = at; i < at + 64; ++i) upper[i] = static_cast<char>(std::toupper(upper[i]));
    const std::vector<Case> cases = {
        {"signed with the key", server.SignedBody(data, server.signingKey()), true},
        {"signed with another key", server.SignedBody(data, "another-key-of-28-characters"), false},
        {"uppercase digest", upper, false},
        {"no token", ServerJson::EncodeJson(ojson{{"data", data}}), false},
        {"data not an object", ServerJson::EncodeJson(ojson{{"data", 5}, {"token", std::string(64, 'a')}}), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<ServerResponse> r = GameBase::GetServerResponseObj(c.body);
        // Even the bodies that must fail parse into a reply object, so a refusal below comes from
        // the handshake and not from the parser.
        ASSERT_TRUE(r);
        EXPECT_EQ(base->CheckServerHandshake(*r, Custom::DebugType::ServerSync), c.passes);
    }
    // Reuses the body that passed above, so the empty key is the only thing that changed.
    base->allSettings.gameSettings.serverSignature.clear();
    EXPECT_FALSE(base->CheckServerHandshake(*GameBase::GetServerResponseObj(cases[0].body), Custom::DebugType::ServerSync))
        << "without a key nothing passes";
}

TEST_F(ServerReplyTest, SendingWithoutAKeySendsNothing) {
    LogCapture log;
    ServerForm form;
    form.AddField("a", 1);
    EXPECT_EQ(form.Send("/Profile/user_sync.php", "", Custom::DebugType::ServerSync), nullptr);
    // Sent twice on purpose: the log below must hold the notice once, not once per attempt.
    EXPECT_EQ(form.Send("/Profile/user_sync.php", "", Custom::DebugType::ServerSync), nullptr);
    EXPECT_EQ(log.Count("no signing key is set: requests to the game server are not sent (ServerSync)"), 1);

    // The same form goes out once a key is given, so the refused attempts have not spoiled it.
    auto request = form.Send("/Profile/user_sync.php", server.signingKey(), Custom::DebugType::ServerSync);
    ASSERT_TRUE(request);
    ASSERT_TRUE(HttpClient::Main().RunUntilDone(*request, std::chrono::seconds(5)));
    const auto received = server.Requests();
    // A single request at the server proves that the two attempts without a key never left the
    // client.
    ASSERT_EQ(received.size(), 1u);
    EXPECT_TRUE(received[0].tokenValid);
    EXPECT_EQ(received[0].Field("data"), R"({"a":1})");
}

}  // namespace
