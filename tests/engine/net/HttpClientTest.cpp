/*
 * Runs the HTTP client against a loopback game server and checks what each kind of reply turns
 * into: status, body, error text, decoded JSON or pixels. Both fixtures own a server, a client and
 * a log sink, one pair over plain HTTP and the other over TLS with a generated certificate. A
 * signed call writes the form text, signs that same text and posts it; the reply is then parsed
 * and its token verified over the parsed data. Tests wait through RunUntilDone, except for the
 * routine test, where engine steps move the transfer along.
 */
#include "engine/net/HttpClient.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Timing.h"
#include "engine/net/JsonWriter.h"
#include "engine/net/ServerJson.h"
#include "engine/net/ServerToken.h"
#include "tests/support/LoopbackGameServer.h"
#include "tests/support/SelfSignedCertificate.h"
#include "tests/support/TempDirectory.h"

namespace {

using namespace std::chrono_literals;
using ojson = nlohmann::ordered_json;
using Clock = std::chrono::steady_clock;

// Reply record for the decoder. The defaults matter: hasAction starts out true, so a false after
// decoding can only have come from the reply.
struct Message {
    std::string id;
    std::string title;
    int32_t odul = 0;
    bool hasAction = true;
    static constexpr auto Fields() {
        return std::tuple{MakeField("id", &Message::id), MakeField("title", &Message::title),
                          MakeField("odul", &Message::odul), MakeField("hasAction", &Message::hasAction)};
    }
};

// Keeps the client's own log lines out of the test output, and lets tests read them.
class QuietLog {
public:
    // The sink captures this, so the object must stay where it is while installed. Members are
    // built in declaration order, so lines already exists when the sink goes live here.
    QuietLog() : previous_(Log::SetSink([this](LogLevel, const std::string& t) { lines.push_back(t); })) {}
    // Runs before lines is destroyed, so no log call can reach a dead vector through the sink.
    ~QuietLog() { Log::SetSink(previous_); }
    std::vector<std::string> lines;

private:
    Log::Sink previous_;
};

class HttpClientTest : public ::testing::Test {
protected:
    // Builds and posts a signed form the way the game does.
    std::shared_ptr<HttpRequest> PostSigned(const std::string& path, const std::string& key) {
        // The writer's text is both the data field and the input to Sign. Building the two
        // separately would risk a difference in spacing or order, and the token would no longer
        // match.
        JsonWriter w;
        w.BeginObject();
        w.Key("client_id"), w.Int(0);
        w.Key("device_id"), w.String("dev-1");
        w.Key("v"), w.String("1.0");
        w.Key("bundle"), w.String("com.rally.game");
        w.EndObject();
        HttpForm form;
        form.AddField("data", w.str());
        form.AddField("token", ServerToken::Sign(w.str(), key));
        return client.PostForm(server.baseUrl() + path, form);
    }

    // Uses EXPECT because gtest's ASSERT macros need a function returning void. A request that ran
    // out of time is therefore still returned, and the caller has to check its state.
    std::shared_ptr<HttpRequest> Run(std::shared_ptr<HttpRequest> r, std::chrono::milliseconds limit = 5s) {
        EXPECT_TRUE(client.RunUntilDone(*r, limit)) << r->url();
        return r;
    }

    // Declared first and so destroyed last: anything the server or client logs while shutting down
    // still goes to this sink.
    QuietLog log;
    LoopbackGameServer server;
    HttpClient client;
};

TEST_F(HttpClientTest, GetReturnsStatusAndBody) {
    auto r = Run(client.Get(server.baseUrl() + "/Ads/ad_list.php?version=1.2.3"));
    ASSERT_TRUE(r->ok()) << r->error();
    EXPECT_EQ(r->status(), 200);
    auto config = ServerJson::Parse(r->body());
    ASSERT_TRUE(config);
    EXPECT_EQ((*config)["interstitial_count"], 3);
    ASSERT_EQ(server.RequestsTo("/Ads/ad_list.php").size(), 1u);
    // The server files requests under the path without the query, and Field finds the query
    // parameters.
    EXPECT_EQ(server.RequestsTo("/Ads/ad_list.php")[0].Field("version"), "1.2.3");
}

TEST_F(HttpClientTest, FormPostKeepsFieldOrderAndEncodesUtf8) {
    HttpForm form;
    form.AddField("d", "d\xc3\xa9v ice&=?+%");
    form.AddField("v", "1.0");
    form.AddField("bundle", "com.rally.game");
    // A space becomes a plus sign, so a literal plus has to travel as %2B. The accented letter is
    // two UTF-8 bytes, each escaped separately.
    EXPECT_EQ(form.Encode(), "d=d%C3%A9v+ice%26%3D%3F%2B%25&v=1.0&bundle=com.rally.game");
    auto r = Run(client.PostForm(server.baseUrl() + "/Rewards/claim_daily_rewards_new.php", form));
    ASSERT_TRUE(r->ok()) << r->error();
    auto seen = server.RequestsTo("/Rewards/claim_daily_rewards_new.php");
    ASSERT_EQ(seen.size(), 1u);
    ASSERT_EQ(seen[0].fields.size(), 3u);
    // The server's decoded value equals the raw input, so encoding and decoding are exact inverses
    // here.
    EXPECT_EQ(seen[0].fields[0], (std::pair<std::string, std::string>{"d", "d\xc3\xa9v ice&=?+%"}));
    EXPECT_EQ(seen[0].fields[1].first, "v");
    EXPECT_EQ(seen[0].fields[2].first, "bundle");

    // The claim is remembered by the plain daily-rewards check.
    HttpForm check;
    check.AddField("d", "d\xc3\xa9v ice&=?+%");
    // With a wait of 0 the reward is due again right after the claim, so the check answers with a
    // "d" member.
    server.SetDailyRewardWait(0);
    auto c = Run(client.PostForm(server.baseUrl() + "/Rewards/daily_rewards_new.php", check));
    EXPECT_EQ(c->body(), R"({"d":1})");
}

TEST_F(HttpClientTest, SignedRequestAndSignedReplyEndToEnd) {
    // The second message lacks title and odul and carries a member Message does not have; decoding
    // must accept both.
    server.SetMessages(ojson::array({ojson{{"id", "m1"}, {"title", "\xc5\x9f"}, {"odul", 500}},
                                     ojson{{"id", "m2"}, {"hasAction", false}, {"unknown", 1}}}));
    auto r = Run(PostSigned("/Message/server_msg.php", server.signingKey()));
    ASSERT_TRUE(r->ok()) << r->error();
    EXPECT_TRUE(server.RequestsTo("/Message/server_msg.php").at(0).tokenValid);

    auto reply = ServerJson::Parse(r->body());
    ASSERT_TRUE(reply && reply->is_object());
    // Verification comes before decoding, so the message list is only used once its token matches.
    // A missing token would be null here, and get would throw and fail the test.
    ASSERT_TRUE(ServerToken::VerifyReply((*reply)["data"], server.signingKey(), (*reply)["token"].get<std::string>()));
    auto msgs = ServerJson::DecodeAs<std::vector<Message>>((*reply)["data"]["msgs"]);
    ASSERT_TRUE(msgs);
    ASSERT_EQ(msgs->size(), 2u);
    EXPECT_EQ((*msgs)[0].odul, 500);
    EXPECT_EQ((*msgs)[0].title, "\xc5\x9f");
    EXPECT_FALSE((*msgs)[1].hasAction);

    // A request signed with another key is answered with the bare error code.
    auto bad = Run(PostSigned("/Message/server_msg.php", "not-the-key"));
    // A refusal is still a successful HTTP exchange, so ok() holds and only the body tells the
    // caller that the call was turned down.
    EXPECT_TRUE(bad->ok());
    EXPECT_EQ(bad->body(), "TOKEN_HATALI");
}

// Each scripted fault, and what the client and the reply check make of it.
TEST_F(HttpClientTest, ScriptedFaults) {
    // The expected values follow the layers a reply passes through: HTTP status, body, JSON
    // object, token. The "wrong token" row, for example, gets status 200 and parses, and fails
    // only at the last layer.
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool httpError;
        long status;
        bool emptyBody;
        bool parses;
        bool tokenAccepted;
    } cases[] = {
        {"normal", LoopbackReply::Delay(0), false, 200, false, true, true},
        {"delay", LoopbackReply::Delay(150), false, 200, false, true, true},
        {"500", LoopbackReply::Status500(), true, 500, false, false, false},
        {"empty", LoopbackReply::EmptyBody(), false, 200, true, false, false},
        {"garbage", LoopbackReply::Garbage(), false, 200, false, false, false},
        {"error code", LoopbackReply::ErrorCode("KULLANICI_BULUNAMADI"), false, 200, false, false, false},
        {"wrong token", LoopbackReply::WrongToken(), false, 200, false, true, false},
        {"uppercase token", LoopbackReply::UppercaseToken(), false, 200, false, true, false},
        {"scripted data", LoopbackReply::WithData(ojson{{"msgs", ojson::array()}}), false, 200, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.ScriptReply("/Message/server_msg.php", c.reply);
        // Taken before the request is posted, so the measured time includes the whole scripted
        // delay.
        const auto start = Clock::now();
        auto r = Run(PostSigned("/Message/server_msg.php", server.signingKey()));
        // In every case an answer arrived, even for status 500, so none of these counts as a
        // network error.
        EXPECT_FALSE(r->networkError()) << r->error();
        EXPECT_EQ(r->httpError(), c.httpError);
        EXPECT_EQ(r->status(), c.status);
        EXPECT_EQ(r->body().empty(), c.emptyBody);
        // Checks only a lower bound, because a busy machine can make the reply later but not
        // earlier. The "normal" row has a delay of 0 and passes trivially.
        if (c.reply.kind == LoopbackReply::Kind::Delay) {
            EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(c.reply.delayMs));
        }
        if (c.reply.kind == LoopbackReply::Kind::ErrorCode) {
            EXPECT_EQ(r->body(), "KULLANICI_BULUNAMADI");
        }
        if (c.httpError) {
            EXPECT_EQ(r->error(), "HTTP 500");
        }

        auto reply = ServerJson::Parse(r->body());
        const bool parses = reply && reply->is_object();
        EXPECT_EQ(parses, c.parses);
        // The order of the conditions matters: parses guards the dereference of an empty optional,
        // and is_string guards the get, which throws on another type. The "uppercase token" row
        // shows that the comparison minds letter case.
        const bool accepted = parses && reply->contains("data") && (*reply)["token"].is_string() &&
                              ServerToken::VerifyReply((*reply)["data"], server.signingKey(),
                                                       (*reply)["token"].get<std::string>());
        EXPECT_EQ(accepted, c.tokenAccepted);
    }
}

TEST_F(HttpClientTest, NoAnswerEndsAsANetworkErrorAtTheTimeLimit) {
    // Kept well below the 5 s that Run allows, so the client's own limit ends the request and not
    // the test helper.
    client.SetTimeouts(1000ms, 300ms);
    server.ScriptReply("/Profile/user_login.php", LoopbackReply::NoAnswer());
    const auto start = Clock::now();
    auto r = Run(PostSigned("/Profile/user_login.php", server.signingKey()));
    const auto took = Clock::now() - start;
    EXPECT_TRUE(r->networkError());
    EXPECT_FALSE(r->httpError());
    // Status 0 means no HTTP reply was received, which keeps this case apart from a server error
    // such as 500.
    EXPECT_EQ(r->status(), 0);
    EXPECT_NE(r->error().find("timed out"), std::string::npos) << r->error();
    EXPECT_GE(took, 250ms);  // curl rounds its own clock to milliseconds
    EXPECT_LT(took, 3s);
    // Must be fatal: calling back() on an empty vector is undefined.
    ASSERT_FALSE(log.lines.empty());
    EXPECT_NE(log.lines.back().find("failed"), std::string::npos) << log.lines.back();
}

TEST_F(HttpClientTest, RefusedConnectionsAndOtherSchemesAreNetworkErrors) {
    // Read while the server is still running. After Stop nothing listens on that port, so the
    // connection is refused.
    const int port = server.port();
    server.Stop();
    auto refused = Run(client.Get("http://127.0.0.1:" + std::to_string(port) + "/Ads/ad_list.php"));
    EXPECT_TRUE(refused->networkError());
    EXPECT_FALSE(refused->error().empty());

    // Another scheme still gives a request that finishes normally through Run; it ends as a
    // network error with no body.
    auto file = Run(client.Get("file:///etc/passwd"));
    EXPECT_TRUE(file->networkError());
    EXPECT_TRUE(file->body().empty());
}

TEST_F(HttpClientTest, OversizedRepliesAreCutOff) {
    // The scripted body of 1000 bytes is far over this cap. The request fails as a network error
    // even though the server did answer.
    client.SetMaxBodyBytes(64);
    server.ScriptReply("/Ads/ad_list.php", LoopbackReply::WithBody(std::string(1000, 'x')));
    auto r = Run(client.Get(server.baseUrl() + "/Ads/ad_list.php?version=1"));
    EXPECT_TRUE(r->networkError());
    EXPECT_NE(r->error().find("larger than 64"), std::string::npos) << r->error();
}

TEST_F(HttpClientTest, TextureDownloadDecodesRgbaPixels) {
    server.SetBanner("promo", 400, 100, 0x11223344u);
    auto r = Run(client.GetTexture(server.BannerUrl("promo")));
    ASSERT_TRUE(r->ok()) << r->error();
    const HttpImage& img = r->texture();
    EXPECT_EQ(img.width, 400);
    EXPECT_EQ(img.height, 100);
    // Four bytes a pixel, 160000 in all. Fatal, because the indexing below relies on this size.
    ASSERT_EQ(img.rgba.size(), 400u * 100u * 4u);
    EXPECT_EQ(img.rgba[0], 0x11);
    EXPECT_EQ(img.rgba[1], 0x22);
    EXPECT_EQ(img.rgba[2], 0x33);
    // The last byte is the alpha of the last pixel, so the colour 0x11223344 is laid out as R, G,
    // B, A up to the end of the image.
    EXPECT_EQ(img.rgba[img.rgba.size() - 1], 0x44);

    server.ScriptReply("/banners/broken.png", LoopbackReply::Garbage());
    auto broken = Run(client.GetTexture(server.BannerUrl("broken")));
    // The transfer itself worked, so a decoding failure shows only in the empty texture and the
    // error text. Code that checks networkError() alone would miss it.
    EXPECT_FALSE(broken->networkError());
    EXPECT_TRUE(broken->texture().empty());
    EXPECT_NE(broken->error().find("could not be decoded"), std::string::npos) << broken->error();
}

// The client drives its transfers from the engine's PreUpdate hook, and a routine awaits a
// request directly.
TEST_F(HttpClientTest, RoutinesAwaitRequestsPolledByTheFrameLoop) {
    Engine::Get().ResetForTests(std::make_unique<HeadlessClock>(1.0 / 60));
    HttpClient::InstallEngineHook();
    HttpClient::SetBaseUrl(server.baseUrl() + "/");
    // The base URL ends in a slash and the path starts with one; Url joins them with a single
    // slash.
    EXPECT_EQ(HttpClient::Url("/Ads/ad_list.php"), server.baseUrl() + "/Ads/ad_list.php");

    int frameSeen = -1;
    std::string body;
    // The coroutine reaches body and frameSeen through this lambda object, which it does not copy.
    // The lambda must therefore stay alive until the routine is done; a temporary would leave it
    // dangling.
    auto routine = [&]() -> Routine {
        // This is the shared Main() client, not the fixture's own, so the fixture's RunUntilDone
        // plays no part in this test.
        auto r = HttpClient::Main().Get(HttpClient::Url("/Ads/ad_list.php?version=9"));
        co_await r;
        body = r->body();
        frameSeen = 1;
    };
    Coroutine handle = Timing::RunCoroutine(routine());
    // The deadline uses real time, so a transfer that never finishes fails the test instead of
    // hanging it.
    const auto deadline = Clock::now() + 5s;
    while (handle.isRunning() && Clock::now() < deadline) {
        Engine::Get().Step();
        // The transfer needs real time to move, and without the pause the loop would step
        // thousands of frames while waiting.
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(handle.isDone());
    EXPECT_EQ(frameSeen, 1);
    EXPECT_NE(body.find("interstitial_count"), std::string::npos) << body;
    // The engine and the base URL are shared by the whole process, so they are reset for the tests
    // that follow.
    Engine::Get().ResetForTests();
    HttpClient::SetBaseUrl("");
}

// Lets the fixture pass complete options while its server member is being initialised.
LoopbackGameServer::Options TlsOptions(const SelfSignedCertificate& cert) {
    LoopbackGameServer::Options o;
    o.tls = true;
    o.certFile = cert.certFile;
    o.keyFile = cert.keyFile;
    return o;
}

class HttpsTest : public ::testing::Test {
protected:
    // The order of these members matters: the certificate is generated inside the directory, and
    // the server is given its files. Destruction runs backwards, so the directory goes last.
    TempDirectory dir;
    SelfSignedCertificate cert = SelfSignedCertificate::Generate(dir.path());
    LoopbackGameServer server{TlsOptions(cert)};
    QuietLog log;
    HttpClient client;
};

TEST_F(HttpsTest, SelfSignedCertificateIsRefusedUnlessItsCaIsTrusted) {
    auto refused = client.Get(server.baseUrl() + "/Ads/ad_list.php?version=1");
    ASSERT_TRUE(client.RunUntilDone(*refused, 5s));
    EXPECT_TRUE(refused->networkError());
    EXPECT_TRUE(refused->body().empty());
    EXPECT_NE(refused->error().find("certificate"), std::string::npos) << refused->error();
    // Verification fails during the TLS handshake, before any HTTP request is sent, so the server
    // must have recorded nothing.
    EXPECT_TRUE(server.RequestsTo("/Ads/ad_list.php").empty()) << "nothing may reach an unverified peer";

    // Same server, its certificate trusted: the refusal above was the verification, nothing else.
    client.SetCaFile(cert.certFile);
    auto trusted = client.Get(server.baseUrl() + "/Ads/ad_list.php?version=1");
    ASSERT_TRUE(client.RunUntilDone(*trusted, 5s));
    EXPECT_TRUE(trusted->ok()) << trusted->error();
    // A count of exactly 1 also confirms that the refused attempt left no late request behind.
    EXPECT_EQ(server.RequestsTo("/Ads/ad_list.php").size(), 1u);
}

}  // namespace
