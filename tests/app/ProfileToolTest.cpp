// `rally --profile` and `rally --reset-profile`: the real program, its normal start-up on a data
// directory of the test's own, the report read from its standard output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/save/SaveStore.h"
#include "profile/UserBase.h"
#include "profile/UserFinance.h"
#include "tests/engine/core/EngineFixture.h"
#include "tests/app/RunRally.h"
#include "tests/support/FileText.h"

namespace {
namespace fs = std::filesystem;

struct ToolRun {
    int exitCode = -1;
    std::string out, err;
    nlohmann::json report;  // standard output as JSON (discarded when it is not)
    /// The report's entry of a key; null when the report lists none.
    nlohmann::json Key(const std::string& key) const {
        if (!report.is_object()) return nullptr;
        for (const auto& k : report["keys"])
            if (k["key"] == key) return k;
        return nullptr;
    }
};

class ProfileTool : public ::testing::Test {
protected:
    TestDataDirectory data;

    ToolRun Rally(const std::vector<std::string>& extra) {
        std::vector<std::string> args = {"--data-dir", data.path().string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const fs::path outPath = data.path() / "stdout.txt", errPath = data.path() / "stderr.txt";
        ToolRun r;
        r.exitCode = RunRally(args, outPath, errPath);
        r.out = ReadFileText(outPath);
        r.err = ReadFileText(errPath);
        r.report = nlohmann::json::parse(r.out, nullptr, false);
        return r;
    }
    SaveStore Store() { return SaveStore(data.path()); }
};

// Every key of the key table is listed, present or not; the first start creates the three keys
// that get saved defaults, the second reads them back.
TEST_F(ProfileTool, ListsEveryKeyWithItsStateAndValue) {
    const ToolRun first = Rally({"--profile"});
    ASSERT_EQ(first.exitCode, 0) << first.err;
    ASSERT_TRUE(first.report.is_object()) << "standard output is the report alone:\n" << first.out;
    EXPECT_EQ(first.report["dataDirectory"], data.path().string());
    std::vector<std::string> listed;
    for (const auto& k : first.report["keys"]) listed.push_back(k["key"]);
    EXPECT_EQ(listed, UserBase::ProfileKeys());
    EXPECT_EQ(first.Key("Finans")["state"], "default");
    EXPECT_EQ(first.Key("Finans")["value"]["money"], 36000);
    EXPECT_EQ(first.Key("Ayarlar")["state"], "default");
    EXPECT_EQ(first.Key("Profil")["state"], "default");
    EXPECT_EQ(first.Key("Araclar")["state"], "missing");
    EXPECT_NE(first.out.find("\n  \"keys\": ["), std::string::npos) << "pretty, two spaces";

    const ToolRun second = Rally({"--profile"});
    ASSERT_EQ(second.exitCode, 0) << second.err;
    EXPECT_EQ(second.Key("Finans")["state"], "loaded");
    EXPECT_EQ(second.Key("Profil")["value"], first.Key("Profil")["value"]) << "the same player";
    EXPECT_EQ(second.Key("Araclar")["state"], "missing");
}

// A file that cannot be decoded is moved aside and reported; the start still completes.
TEST_F(ProfileTool, UndecodableKeyIsQuarantinedAndTheRestLoads) {
    ASSERT_EQ(Rally({"--profile"}).exitCode, 0);
    std::ofstream(Store().PathOf("Araclar"), std::ios::binary) << "RSAV but not really";
    const ToolRun r = Rally({"--profile"});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(r.Key("Araclar")["state"], "quarantined");
    EXPECT_EQ(r.Key("Finans")["state"], "loaded");
    EXPECT_TRUE(fs::exists(Store().QuarantinePathOf("Araclar")));
}

TEST_F(ProfileTool, ResetGivesAFreshProfileAndKeepsTheOptions) {
    ASSERT_EQ(Rally({"--profile"}).exitCode, 0);
    ASSERT_TRUE(Store().Save("Finans", UserFinance(5, 7)).ok());
    const ToolRun before = Rally({"--profile"});
    ASSERT_EQ(before.Key("Finans")["value"]["money"], 5);

    const ToolRun reset = Rally({"--reset-profile"});
    ASSERT_EQ(reset.exitCode, 0) << reset.err;
    EXPECT_EQ(reset.out, "") << "nothing but the report goes to standard output";
    const ToolRun after = Rally({"--profile"});
    ASSERT_EQ(after.exitCode, 0) << after.err;
    EXPECT_EQ(after.Key("Finans")["value"]["money"], 36000);
    EXPECT_EQ(after.Key("Finans")["value"]["gold"], 0);
    EXPECT_EQ(after.Key("Ayarlar")["value"], before.Key("Ayarlar")["value"]) << "the options stay";
    EXPECT_EQ(after.Key("resetlendi")["value"], true);
}

// The reset cannot reach the disk ("saves" is a file): the program says so and fails.
TEST_F(ProfileTool, ResetThatCannotBeSavedFails) {
    std::ofstream(data.path() / "saves") << "not a directory";
    const ToolRun r = Rally({"--reset-profile"});
    EXPECT_NE(r.exitCode, 0);
    EXPECT_NE(r.err.find("rally: --reset-profile: the reset was not saved"), std::string::npos) << r.err;
}
}  // namespace
