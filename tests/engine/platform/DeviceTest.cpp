/*
 * Exercises Device on four points: the directory it keeps data in, the id it creates and stores
 * there, the language it derives from a locale, and the URLs it hands to an opener program. Device
 * is used through static calls, so whatever one test sets would reach the next; the fixture
 * therefore resets it around every test, while EnvGuard puts the environment back. Calling
 * ResetForTests and then setting the same data path again plays the part of a program restart,
 * which is how the id tests tell a stored id from a remembered one.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <thread>

#include "engine/platform/Device.h"
#include "tests/support/TempDirectory.h"
#include "tests/support/FileText.h"

namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back afterwards.
class EnvGuard {
public:
    void Set(const char* name, const char* value) {
        // Only the first Set of a name records the old value, so a test that changes XDG_DATA_HOME
        // three times still restores what was there before it. A nullopt means the variable was
        // unset, which the destructor keeps apart from an empty string.
        if (!saved_.count(name)) {
            const char* old = std::getenv(name);
            saved_[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value) ::setenv(name, value, 1);
        else ::unsetenv(name);
    }
    ~EnvGuard() {
        for (const auto& [name, value] : saved_) {
            if (value) ::setenv(name.c_str(), value->c_str(), 1);
            else ::unsetenv(name.c_str());
        }
    }

private:
    std::map<std::string, std::optional<std::string>> saved_;
};

void WriteFile(const fs::path& p, const std::string& text) {
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << text;
}

bool IsHexId(const std::string& id) {
    if (id.size() != 32) return false;
    // isxdigit is undefined for negative values other than EOF, and a signed char holds bytes
    // above 127 as negatives, hence the cast.
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

class DeviceTest : public ::testing::Test {
protected:
    // Resetting before as well as after means a test doesn't depend on what ran earlier in the
    // process. Members are destroyed after TearDown, so the environment is restored once Device
    // has been reset.
    void SetUp() override { Device::ResetForTests(); }
    void TearDown() override { Device::ResetForTests(); }
    EnvGuard env;
    TempDirectory tmp;
};

}  // namespace

TEST_F(DeviceTest, DataPathPrefersTheOverrideThenXdgThenHome) {
    env.Set("XDG_DATA_HOME", "/xdg/data");
    env.Set("HOME", "/home/someone");
    EXPECT_EQ(Device::dataPath(), fs::path("/xdg/data/rally"));
    // The application name is the last part of the path, and a change shows in the next dataPath()
    // call even though the path was already asked for.
    Device::SetApplicationName("other");
    EXPECT_EQ(Device::dataPath(), fs::path("/xdg/data/other"));

    env.Set("XDG_DATA_HOME", nullptr);
    EXPECT_EQ(Device::dataPath(), fs::path("/home/someone/.local/share/other"));
    env.Set("XDG_DATA_HOME", "relative/path");  // the XDG rules ignore a relative value
    EXPECT_EQ(Device::dataPath(), fs::path("/home/someone/.local/share/other"));

    Device::SetDataPath("/given/dir");
    EXPECT_EQ(Device::dataPath(), fs::path("/given/dir"));
    // An empty path removes the override. XDG_DATA_HOME is still relative here, so the lookup
    // falls through to HOME.
    Device::SetDataPath({});
    EXPECT_EQ(Device::dataPath(), fs::path("/home/someone/.local/share/other"));
}

TEST_F(DeviceTest, DeviceIdIsCreatedOnceAndKeptAcrossRuns) {
    const fs::path dir = tmp.path() / "data";  // does not exist yet
    Device::SetDataPath(dir);
    const std::string id = Device::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(id)) << id;
    EXPECT_EQ(ReadFileText(dir / "device_id"), id + "\n");
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);

    Device::ResetForTests();  // the next start of the program
    Device::SetDataPath(dir);
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
    EXPECT_EQ(ReadFileText(dir / "device_id"), id + "\n");

    // There is no reset here: changing the data path alone must drop the id already in use, or the
    // second directory would report the first one's.
    Device::SetDataPath(tmp.path() / "another");
    EXPECT_NE(Device::deviceUniqueIdentifier(), id) << "another data directory is another device";
}

TEST_F(DeviceTest, AnExistingIdFileIsUsedAsItIs) {
    // The id comes back without its surrounding whitespace, and a stored id need not have the form
    // of a created one: this one has 12 characters and includes a dash and a dot.
    WriteFile(tmp.path() / "device_id", "  legacy-ID.42\n");
    Device::SetDataPath(tmp.path());
    EXPECT_EQ(Device::deviceUniqueIdentifier(), "legacy-ID.42");
    EXPECT_EQ(ReadFileText(tmp.path() / "device_id"), "  legacy-ID.42\n") << "the file is never rewritten";
}

TEST_F(DeviceTest, AnIdFileWithoutAnIdGetsOneThatIsThenKept) {
    // Nothing at all, whitespace only, and two control bytes each count as no id. The new id must
    // replace that content on disk, because the second reset leaves only the file to read it from.
    for (const std::string& content : {std::string(""), std::string("\n \n"), std::string("\x01\x02", 2)}) {
        SCOPED_TRACE(testing::PrintToString(content));
        Device::ResetForTests();
        WriteFile(tmp.path() / "device_id", content);
        Device::SetDataPath(tmp.path());
        const std::string id = Device::deviceUniqueIdentifier();
        EXPECT_TRUE(IsHexId(id)) << id;
        Device::ResetForTests();
        Device::SetDataPath(tmp.path());
        EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
    }
}

TEST_F(DeviceTest, AnUnwritableDataDirectoryStillGivesOneIdForTheRun) {
    WriteFile(tmp.path() / "plainfile", "x");
    Device::SetDataPath(tmp.path() / "plainfile" / "data");  // cannot be created, even as root
    const std::string id = Device::deviceUniqueIdentifier();
    EXPECT_TRUE(IsHexId(id)) << id;
    // With nowhere to store the id, it has to be held in memory, or this call would produce a
    // different one.
    EXPECT_EQ(Device::deviceUniqueIdentifier(), id);
}

TEST_F(DeviceTest, SystemLanguageComesFromTheLocale) {
    // Only the part before the territory, codeset or modifier decides: "de_DE@euro" is looked up
    // as "de". C, POSIX, an empty string and an unlisted code all give "Unknown".
    const std::pair<const char*, const char*> cases[] = {
        {"en_US.UTF-8", "English"}, {"tr_TR.UTF-8", "Turkish"}, {"de_DE@euro", "German"},
        {"pt_BR", "Portuguese"},    {"zh_CN.GB2312", "Chinese"}, {"nb_NO.UTF-8", "Norwegian"},
        {"C", "Unknown"},           {"POSIX", "Unknown"},       {"xx_YY", "Unknown"},
        {"", "Unknown"},
    };
    for (const auto& [locale, name] : cases) EXPECT_EQ(Device::LanguageFromLocale(locale), name) << locale;

    // LC_ALL and LC_MESSAGES are cleared first because the machine running the test may have them
    // set. Each later step sets a variable that outranks the previous one: LANG, then LC_MESSAGES,
    // then LC_ALL.
    env.Set("LC_ALL", nullptr);
    env.Set("LC_MESSAGES", nullptr);
    env.Set("LANG", "fr_FR.UTF-8");
    EXPECT_EQ(Device::systemLanguage(), "French");
    env.Set("LC_MESSAGES", "it_IT.UTF-8");
    EXPECT_EQ(Device::systemLanguage(), "Italian");
    env.Set("LC_ALL", "es_ES.UTF-8");
    EXPECT_EQ(Device::systemLanguage(), "Spanish");
}

TEST_F(DeviceTest, OnlyHttpAndHttpsUrlsAreOpened) {
    // A stub opener that would leave a file behind if it ever ran.
    const fs::path stub = tmp.path() / "opener";
    const fs::path ran = tmp.path() / "ran";
    WriteFile(stub, "#!/bin/sh\ntouch '" + ran.string() + "'\n");
    fs::permissions(stub, fs::perms::owner_all);
    Device::SetUrlOpener(stub.string());

    const char* refused[] = {
        "",  "ftp://example.com/file", "file:///etc/passwd", "javascript:alert(1)", "mailto:someone@example.com",
        "http://", "https://", "https:///path", "http:example.com", "-http://example.com", " https://example.com",
        "https://exa mple.com", "https://example.com/\nrm -rf", "https://example.com/\t", "steam://run/1",
    };
    for (const char* url : refused) {
        EXPECT_FALSE(Device::IsOpenableUrl(url)) << url;
        EXPECT_FALSE(Device::OpenURL(url)) << url;
    }
    EXPECT_FALSE(fs::exists(ran)) << "the opener ran for a refused URL";

    // The scheme is matched without regard to case. These go through the check alone, so no opener
    // is started for them.
    for (const char* url : {"http://example.com", "https://example.com/path?a=1&b=2#frag", "HTTPS://Example.com"})
        EXPECT_TRUE(Device::IsOpenableUrl(url)) << url;
}

TEST_F(DeviceTest, OpenURLPassesTheUrlAsASingleArgumentWithoutAShell) {
    const fs::path stub = tmp.path() / "opener";
    const fs::path out = tmp.path() / "args";
    const fs::path pwned = tmp.path() / "pwned";
    // The stub writes the argument count and then each argument to a .tmp file, and renames it
    // when done, so the loop waiting for the final name cannot see half-written output.
    WriteFile(stub, "#!/bin/sh\n{ echo \"$#\"; for a in \"$@\"; do echo \"$a\"; done; } > '" + out.string() +
                        ".tmp'\nmv '" + out.string() + ".tmp' '" + out.string() + "'\n");
    fs::permissions(stub, fs::perms::owner_all);
    Device::SetUrlOpener(stub.string());

    // A shell would act on the $(...), the backticks, the semicolon and the pipe. ${IFS} takes the
    // place of a space, since a URL containing one is refused.
    const std::string url = "https://example.com/a?x=1&y=$(touch${IFS}" + pwned.string() + ");z='q'|`id`";
    ASSERT_TRUE(Device::OpenURL(url));
    // The stub runs as its own process, so the test polls for its output, for up to 500 waits of
    // 10 ms, or about 5 seconds.
    for (int i = 0; i < 500 && !fs::exists(out); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_EQ(ReadFileText(out), "1\n" + url + "\n");
    EXPECT_FALSE(fs::exists(pwned));

    Device::SetUrlOpener((tmp.path() / "missing-opener").string());
    EXPECT_FALSE(Device::OpenURL("https://example.com")) << "a missing opener is reported";
}
