/*
 * Checks how a text is signed with a shared key, how a token is checked, and where the key comes
 * from. A token is the lowercase hex SHA-256 of the data followed by the key; for a reply, the
 * parsed data object is first written out as text again, so that text must match what the sender
 * signed byte for byte. Keys come from an environment value or a JSON file in a temporary
 * directory. The key tests swap the log sink for one that fills a local vector, and put the old
 * sink back before that vector goes away.
 */
#include "engine/net/ServerToken.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/net/ServerJson.h"
#include "engine/net/ServerKey.h"
#include "engine/net/Sha256.h"
#include "tests/support/TempDirectory.h"

namespace {

using ojson = nlohmann::ordered_json;

TEST(Sha256, KnownDigests) {
    EXPECT_EQ(Sha256::Hex(""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
    EXPECT_EQ(Sha256::Hex("abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
    // A million bytes is exactly 15625 blocks of 64, so the padding needs a block of its own; the
    // empty text is padding alone.
    EXPECT_EQ(Sha256::Hex(std::string(1000000, 'a')),
              "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
}

TEST(ServerToken, SignsDataFollowedByKey) {
    const std::string data = R"({"a":1, "b":"x"})";
    const std::string key = "0123456789012345678901234567";
    const std::string token = ServerToken::Sign(data, key);
    EXPECT_EQ(token, Sha256::Hex(data + key));
    EXPECT_TRUE(ServerToken::IsWellFormed(token));
    EXPECT_NE(ServerToken::Sign(data + " ", key), token);
    EXPECT_NE(ServerToken::Sign(data, key + "x"), token);
}

TEST(ServerToken, VerifyAcceptsOnlyTheExactLowercaseDigest) {
    const std::string data = R"({"msgs":[]})";
    const std::string key = "k";
    const std::string good = ServerToken::Sign(data, key);
    std::string upper = good;
    // The cast to unsigned char is needed because toupper is undefined for a negative char.
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string flipped = good;
    // Picks a digit that surely differs from the last one, whatever the digest is.
    flipped[63] = flipped[63] == '0' ? '1' : '0';

    EXPECT_TRUE(ServerToken::Verify(data, key, good));
    // The uppercase, flipped, all-g and leading-space tokens keep the length of 64, so a length
    // check alone could not turn them down.
    for (const std::string& bad : {upper, flipped, good.substr(0, 63), good + "0", std::string(), std::string(64, 'g'),
                                   " " + good.substr(1)})
        EXPECT_FALSE(ServerToken::Verify(data, key, bad)) << bad;
    EXPECT_FALSE(ServerToken::Verify(data, "other", good));
}

TEST(ServerToken, ReplyTokenCoversTheReencodedDataObject) {
    const std::string key = "reply-key";
    const std::string dataText = R"({"msgs":[{"id":"m1", "title":"\u015fans", "odul":500}], "n":0.1})";
    const std::string body = R"({"data":)" + dataText + R"(, "token":")" + ServerToken::Sign(dataText, key) + "\"}";
    auto reply = ServerJson::Parse(body);
    ASSERT_TRUE(reply);
    const ojson& data = (*reply)["data"];
    const std::string token = (*reply)["token"];
    EXPECT_TRUE(ServerToken::VerifyReply(data, key, token));
    EXPECT_FALSE(ServerToken::VerifyReply(data, key + "!", token));

    ojson tampered = data;
    tampered["msgs"][0]["odul"] = 5000;
    EXPECT_FALSE(ServerToken::VerifyReply(tampered, key, token));
    auto reordered = ServerJson::Parse(R"({"n":0.1,"msgs":[{"id":"m1","title":"\u015fans","odul":500}]})");
    EXPECT_FALSE(ServerToken::VerifyReply(*reordered, key, token)) << "member order is part of the signed text";
    EXPECT_FALSE(ServerToken::VerifyReply(ojson::array(), key, token));
}

TEST(ServerKey, EnvironmentFirstThenConfigFileElseNoKey) {
    TempDirectory config;
    EXPECT_FALSE(ServerKey::ReadFrom(nullptr, config.path()));
    EXPECT_FALSE(ServerKey::ReadFrom("", config.path()));
    EXPECT_EQ(ServerKey::ReadFrom("from-env", config.path()), "from-env");

    std::filesystem::create_directories(config.path() / "rally");
    const auto file = config.path() / "rally" / "server.json";
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // key is read.
    std::ofstream(file) << R"({"key":"from-file-0123456789abcdefgh"})";
    std::filesystem::permissions(file, std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    EXPECT_EQ(ServerKey::ReadFrom(nullptr, config.path()), "from-file-0123456789abcdefgh");
    EXPECT_EQ(ServerKey::ReadFrom("from-env", config.path()), "from-env");

    // Bad files give no key, and what is logged never shows their content.
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    for (const char* text : {R"({"key":42, "secret":"s3cr3t-value"})", R"(s3cr3t-value)", R"({"key":""})"}) {
        std::ofstream(file, std::ios::trunc) << text;
        EXPECT_FALSE(ServerKey::ReadFrom(nullptr, config.path())) << text;
    }
    std::ofstream(file, std::ios::trunc) << R"({"key":"s3cr3t-value"})";
    // Being readable by others costs only a log line: the key is still returned.
    std::filesystem::permissions(file, std::filesystem::perms::others_read, std::filesystem::perm_options::add);
    EXPECT_EQ(ServerKey::ReadFrom(nullptr, config.path()), "s3cr3t-value");
    Log::SetSink(previous);
    // Three rejected files and one readable by others make four lines.
    ASSERT_EQ(lines.size(), 4u);
    for (const auto& l : lines) EXPECT_EQ(l.find("s3cr3t"), std::string::npos) << l;
    EXPECT_NE(lines.back().find("readable by other users"), std::string::npos);
}

TEST(ServerKey, AMissingKeyIsReportedOnceAndTestsCanSetOne) {
    TempDirectory config;
    ::setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    ::unsetenv("RALLY_SERVER_KEY");
    std::vector<std::string> lines;
    Log::Sink previous = Log::SetSink([&](LogLevel, const std::string& t) { lines.push_back(t); });
    EXPECT_FALSE(ServerKey::Current());
    // The second call must stay silent, which the count of one line below checks.
    EXPECT_FALSE(ServerKey::Current());
    Log::SetSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("signed requests are not sent"), std::string::npos);

    ServerKey::Set("loopback-key");
    EXPECT_EQ(ServerKey::Current(), "loopback-key");
    ServerKey::Set(std::nullopt);
    EXPECT_FALSE(ServerKey::Current());
}

}  // namespace
