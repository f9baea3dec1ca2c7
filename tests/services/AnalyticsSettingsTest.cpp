// Where the analytics endpoint and id come from, and which endpoints are accepted.
#include "services/AnalyticsSettings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/services/AnalyticsFixture.h"
#include "tests/support/TempDirectory.h"

namespace {

// Covers three stages of reading the settings: the accept rule for endpoints, the merge of
// passed-in values with a JSON file, and the cached process-wide copy. The file tests write
// rally/analytics.json under a temporary directory and collect the log, so they check both the
// resulting values and how many complaints were made. ReadFrom takes its inputs as arguments,
// whereas Current goes through the process environment and keeps its result until Forget is
// called.
TEST(AnalyticsSettingsTest, OnlyHttpsOrPlainHttpToALoopbackHostIsAllowed) {
    struct Row {
        const char* url;
        bool allowed;
    };
    const Row rows[] = {
        {"https://collect.example.net", true},
        {"HTTPS://collect.example.net/base", true},
        {"https://collect.example.net:8443", true},
        {"http://127.0.0.1:8080", true},
        {"http://localhost", true},
        {"http://LOCALHOST:9000/x", true},
        {"http://[::1]:9000", true},
        {"http://collect.example.net", false},
        {"http://127.0.0.1.example.net", false},
        {"http://localhost.example.net/", false},
        {"http://127.0.0.1@collect.example.net", false},  // the host is after the '@'
        {"http://[::2]:9000", false},
        {"ftp://127.0.0.1", false},
        {"https://", false},
        {"https:///collect", false},
        {"https://collect.example.net/a b", false},
        {"collect.example.net", false},
        {"", false},
    };
    for (const Row& r : rows) EXPECT_EQ(AnalyticsSettings::IsAllowedUrl(r.url), r.allowed) << r.url;
}

class AnalyticsSettingsFileTest : public ::testing::Test {
protected:
    void WriteFile(const std::string& text) {
        std::filesystem::create_directories(config.path() / "rally");
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the next read. Opening truncates, so a second call replaces the file.
        std::ofstream(config.path() / "rally" / "analytics.json") << text;
    }
    TempDirectory config;
    // Lines add up over a whole test, which is why later checks expect a running total.
    LogLines log;
};

TEST_F(AnalyticsSettingsFileTest, EachValueComesFromTheEnvironmentElseFromTheFile) {
    WriteFile(R"({"url": "https://file.example/", "id": "UA-FILE"})");
    struct Row {
        const char* url;
        const char* id;
        std::string wantUrl, wantId;
    };
    const Row rows[] = {
        {nullptr, nullptr, "https://file.example", "UA-FILE"},
        {"https://env.example//", nullptr, "https://env.example", "UA-FILE"},
        {"", "UA-ENV", "https://file.example", "UA-ENV"},
        {"https://env.example", "UA-ENV", "https://env.example", "UA-ENV"},
    };
    for (const Row& r : rows) {
        const AnalyticsSettings s = AnalyticsSettings::ReadFrom(r.url, r.id, config.path());
        EXPECT_EQ(s.url, r.wantUrl) << (r.url ? r.url : "(unset)");
        EXPECT_EQ(s.id, r.wantId) << (r.id ? r.id : "(unset)");
    }
    EXPECT_TRUE(log.lines.empty());
}

TEST_F(AnalyticsSettingsFileTest, ABadFileIsIgnoredWithALineNamingIt) {
    const AnalyticsSettings none = AnalyticsSettings::ReadFrom(nullptr, nullptr, config.path());
    EXPECT_EQ(none.url, "");
    EXPECT_EQ(none.id, "");
    EXPECT_TRUE(log.lines.empty()) << "a missing file is not an error";

    WriteFile("[1, 2]");
    EXPECT_EQ(AnalyticsSettings::ReadFrom(nullptr, "UA-ENV", config.path()).id, "UA-ENV");
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("analytics.json is not a JSON object"), std::string::npos) << log.lines[0];

    // A member of the wrong type costs only itself: the url stays empty while the id beside it is
    // still used.
    WriteFile(R"({"url": 42, "id": "UA-FILE"})");
    const AnalyticsSettings partly = AnalyticsSettings::ReadFrom(nullptr, nullptr, config.path());
    EXPECT_EQ(partly.url, "");
    EXPECT_EQ(partly.id, "UA-FILE");
    ASSERT_EQ(log.lines.size(), 2u);
    EXPECT_NE(log.lines[1].find("member \"url\" is not text"), std::string::npos) << log.lines[1];
}

TEST_F(AnalyticsSettingsFileTest, TheProcessSettingsAreReadOnceAndARefusedEndpointIsCleared) {
    WriteFile(R"({"url": "http://collect.example.net", "id": "UA-FILE"})");
    ScopedEnv home("XDG_CONFIG_HOME", config.path().c_str());
    ScopedEnv url("RALLY_ANALYTICS_URL", nullptr);
    ScopedEnv id("RALLY_ANALYTICS_ID", nullptr);
    // Clears whatever an earlier test in this process may have cached; otherwise the variables set
    // above would not be read.
    AnalyticsSettings::Forget();
    EXPECT_EQ(AnalyticsSettings::Current().url, "");
    EXPECT_EQ(AnalyticsSettings::Current().id, "UA-FILE");
    WriteFile(R"({"url": "https://collect.example.net", "id": "UA-FILE"})");
    EXPECT_EQ(AnalyticsSettings::Current().url, "") << "read once";
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("refused"), std::string::npos) << log.lines[0];

    AnalyticsSettings::Forget();
    EXPECT_EQ(AnalyticsSettings::Current().url, "https://collect.example.net");
    // The accepted endpoint adds no line.
    EXPECT_EQ(log.lines.size(), 1u);
    // Keeps this test's values from reaching later ones through the cache.
    AnalyticsSettings::Forget();
}

}  // namespace
