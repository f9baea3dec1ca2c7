// The game server tool as a person runs it: a child process on 127.0.0.1 with its state in a
// directory, spoken to over HTTP with the game's signed forms.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>
#include <httplib.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/net/HttpForm.h"
#include "engine/net/ServerJson.h"
#include "engine/net/ServerToken.h"
#include "tests/support/TempDirectory.h"

namespace {

using ojson = nlohmann::ordered_json;
// Written to the key file by SetUp and used by Signed, so both sides sign with the same key.
const char* const kKey = "tool-test-key-0123456789abcdef";

/// One run of rally-gameserver; stopped with SIGTERM by Stop() or the destructor.
class ToolProcess {
public:
    // The child's standard output and error share one pipe, so Line() also sees error messages.
    // The parent closes its write end; otherwise the end of the output would never be reported. If
    // the pipe cannot be made, pid_ stays -1 and Stop() has nothing to signal. A failed exec ends
    // the child with code 127.
    explicit ToolProcess(std::vector<std::string> args) {
        args.insert(args.begin(), RALLY_GAMESERVER_EXE);
        int out[2];
        if (::pipe(out) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(out[1], 1);
            ::dup2(out[1], 2);
            ::close(out[0]);
            // The pointers borrow the strings in args, and execv needs the null pointer that ends
            // the list.
            std::vector<char*> argv;
            for (auto& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(RALLY_GAMESERVER_EXE, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        fd_ = out[0];
    }
    // The child is stopped before the read end closes, so what it prints while shutting down still
    // has a reader.
    ~ToolProcess() {
        Stop();
        if (fd_ >= 0) ::close(fd_);
    }
    /// The output's next line, waiting at most 10 s; empty at the end of the output.
    std::string Line() {
        std::string line;
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        // Polling in 100 ms slices lets the deadline be checked while the child is silent. At the
        // deadline, or when the output ends in mid-line, the text gathered so far is returned.
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 100) <= 0) continue;
            char c;
            // Reading one byte at a time leaves whatever follows the newline in the pipe for the
            // next call.
            if (::read(fd_, &c, 1) != 1) break;
            if (c == '\n') return line;
            line += c;
        }
        return line;
    }
    /// Stops the run; its exit code (-1: killed by a signal, or not running).
    int Stop() {
        // After an earlier Stop() or Wait() this returns the remembered code, so the destructor
        // can call it again without signalling anything.
        if (pid_ <= 0) return exit_;
        ::kill(pid_, SIGTERM);
        int status = 0;
        ::waitpid(pid_, &status, 0);
        // Once reaped, the process id may be reused by the system, so it is forgotten here.
        pid_ = -1;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
    }
    /// Waits for a run that ends by itself; its exit code.
    int Wait() {
        // There is no time limit: a run that does not end by itself blocks the test here.
        int status = 0;
        ::waitpid(pid_, &status, 0);
        pid_ = -1;
        exit_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return exit_;
    }

private:
    pid_t pid_ = -1;
    int fd_ = -1;
    int exit_ = -1;
};

// Each test gets its own directory, key file and tool process. The order of the members matters:
// state and keyFile are built from dir, and dir is destroyed last, after the tool that uses it has
// been stopped.
class GameServerToolTest : public ::testing::Test {
protected:
    TempDirectory dir;
    std::filesystem::path state = dir.path() / "state";
    std::filesystem::path keyFile = dir.path() / "key.txt";
    std::unique_ptr<ToolProcess> tool;
    std::string base;  // "http://127.0.0.1:PORT"

    // The file ends in a newline while Signed uses the bare key, so signatures match only if the
    // tool drops the line end.
    void SetUp() override { std::ofstream(keyFile) << kKey << "\n"; }

    /// Starts the tool and reads the address it prints.
    void Start(const std::vector<std::string>& extra = {}) {
        // Port 0 asks for any free port, which is why the address has to be read back from the
        // output.
        std::vector<std::string> args{"--dir", state.string(), "--port", "0", "--key-file", keyFile.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        // The new process is started before the assignment destroys the old one. A test that
        // restarts the tool calls Stop() first, so that two runs do not share the state directory.
        tool = std::make_unique<ToolProcess>(args);
        const std::string line = tool->Line();
        const std::string prefix = "rally-gameserver: listening on ";
        ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
        base = line.substr(prefix.size(), line.find(',') - prefix.size());
        ASSERT_EQ(base.rfind("http://127.0.0.1:", 0), 0u) << line;
    }
    /// POSTs a form; the reply body ("" when the request failed).
    std::string Post(const std::string& path, const std::vector<std::pair<std::string, std::string>>& fields) {
        httplib::Client client(base);
        client.set_read_timeout(5);
        std::string body;
        // Names and values are both encoded, so an "&" or "=" inside the JSON text cannot split
        // the form.
        for (const auto& [k, v] : fields) body += (body.empty() ? "" : "&") + HttpForm::PercentEncode(k) + "=" + HttpForm::PercentEncode(v);
        auto res = client.Post(path, body, "application/x-www-form-urlencoded");
        return res ? res->body : std::string();
    }
    /// A signed request; the reply's data once its token is checked (null otherwise).
    ojson Signed(const std::string& path, const ojson& data) {
        // The text is encoded once, and the same string is signed and sent, because the token
        // covers its exact characters.
        const std::string text = ServerJson::EncodeJson(data);
        const std::string body = Post(path, {{"data", text}, {"token", ServerToken::Sign(text, kKey)}});
        const std::optional<ojson> reply = ServerJson::Parse(body);
        // A bare error code such as "TOKEN_HATALI" ends up here too. The failure shows the body,
        // and callers test the null with is_object().
        if (!reply || !reply->is_object() || !reply->contains("data") || !reply->contains("token")) {
            ADD_FAILURE() << path << " answered: " << body;
            return nullptr;
        }
        EXPECT_TRUE(ServerToken::VerifyReply((*reply)["data"], kKey, (*reply)["token"].get<std::string>()));
        return (*reply)["data"];
    }
    // Sends client id 0, so the account is identified by the player id alone. Returns 0 when there
    // was no usable reply, which callers can tell from a real id.
    int64_t Login(const std::string& playerId) {
        const ojson data = Signed("/Profile/user_login.php",
                                  ojson{{"source", "GameServices"},
                                        {"service_profile", {{"playerId", playerId}, {"username", "u-" + playerId},
                                                             {"displayName", "Player " + playerId}, {"email", ""}}},
                                        {"client_id", 0},
                                        {"device_id", "device-1"}});
        return data.is_object() ? data["profile"]["client_id"].get<int64_t>() : 0;
    }
    static std::string Read(const std::filesystem::path& file) {
        std::ifstream in(file);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(GameServerToolTest, AccountsProgressAndClaimsOutliveARestart) {
    Start();
    const int64_t first = Login("player-a");
    ASSERT_GT(first, 0);
    // Start() has already consumed the listening line, so the next one belongs to this login.
    EXPECT_EQ(tool->Line(), "rally-gameserver: POST /Profile/user_login.php -> 200") << "one line per request";
    const ojson finance{{"money", 12345}, {"gold", 67}};
    EXPECT_EQ(Signed("/Profile/user_sync.php", ojson{{"s", "Write"}, {"profile", {{"client_id", first}}}, {"finance", finance}}),
              (ojson{{"diff_state", false}}));
    EXPECT_EQ(Post("/Rewards/claim_daily_rewards_new.php", {{"d", "device-1"}}), "OK");
    for (const char* file : {"accounts.json", "daily_rewards.json", "messages.json", "games.json", "ad_config.json"})
        EXPECT_TRUE(std::filesystem::exists(state / file)) << file;
    EXPECT_FALSE(std::filesystem::exists(state / "accounts.json.tmp"));
    EXPECT_EQ(tool->Stop(), 0) << "a clean stop on SIGTERM";

    // Runs on the same state directory but perhaps another port. Post() makes a client from base
    // for each request, so it follows the new address.
    Start();
    EXPECT_EQ(Login("player-a"), first) << "the account is kept";
    const ojson read = Signed("/Profile/user_sync.php", ojson{{"s", "Read"}, {"profile", {{"client_id", first}}}});
    ASSERT_TRUE(read.is_object());
    EXPECT_EQ(read["finance"], finance);
    const int64_t second = Login("player-b");
    EXPECT_GT(second, first) << "client ids are never handed out twice";
    // This endpoint's reply is not signed, so it is parsed directly instead of through Signed().
    const std::optional<ojson> claim = ServerJson::Parse(Post("/Rewards/daily_rewards_new.php", {{"d", "device-1"}}));
    ASSERT_TRUE(claim && claim->contains("next")) << "the claim is kept: the next one is not due yet";
    EXPECT_EQ(tool->Stop(), 0);
}

// The messages, promoted games and ad configuration are read from their files at each request.
TEST_F(GameServerToolTest, EditedFilesAreServedAtOnce) {
    Start();
    const ojson example = Signed("/Message/server_msg.php", ojson{{"client_id", 0}, {"device_id", "d"}});
    ASSERT_TRUE(example.is_object());
    EXPECT_EQ(example["msgs"][0]["id"], "welcome-1");
    const ojson games = Signed("/Ads/oyunlarimiz.php", ojson{{"client_id", 0}});
    ASSERT_TRUE(games.is_object());
    EXPECT_EQ(games["oyunlar"][0]["banner_url"], HttpForm::PercentEncode(base + "/banners/game1.png"))
        << "the file's {server} is the running address, sent URL-encoded";

    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before the next request reads it.
    std::ofstream(state / "messages.json") << R"([{"id":"m2","title":"NEWS","msg":"Edited","odul":50}])";
    std::ofstream(state / "ad_config.json") << R"({"banner":["none"],"interstitial_count":9})";
    const ojson edited = Signed("/Message/server_msg.php", ojson{{"client_id", 0}, {"device_id", "d"}});
    ASSERT_TRUE(edited.is_object());
    EXPECT_EQ(edited["msgs"], ojson::parse(R"([{"id":"m2","title":"NEWS","msg":"Edited","odul":50}])"));
    httplib::Client client(base);
    auto ads = client.Get("/Ads/ad_list.php?version=1.0");
    ASSERT_TRUE(ads);
    EXPECT_EQ(ojson::parse(ads->body)["interstitial_count"], 9);
    EXPECT_EQ(tool->Stop(), 0);
}

// A slow network to try the game against: every reply waits, and still arrives whole.
TEST_F(GameServerToolTest, DelayHoldsEveryReply) {
    Start({"--delay-ms", "400"});
    // The clock starts after Start(), so launching the tool does not count towards the 400 ms.
    // Only a lower bound is checked, which a slow machine cannot break.
    const auto start = std::chrono::steady_clock::now();
    const ojson reply = Signed("/Message/server_msg.php", ojson{{"client_id", 0}, {"device_id", "d"}});
    const auto took = std::chrono::steady_clock::now() - start;
    ASSERT_TRUE(reply.is_object());
    EXPECT_GE(took, std::chrono::milliseconds(400));
    EXPECT_EQ(tool->Stop(), 0);
    // A negative delay is refused at start-up with exit code 2, so this run ends without a signal.
    ToolProcess bad({"--dir", state.string(), "--key-file", keyFile.string(), "--delay-ms", "-1"});
    EXPECT_EQ(bad.Wait(), 2);
}

// Exit code 1 stands for damaged state, and 2 for a missing key or wrong arguments. Each message
// is read before Wait() collects the code.
TEST_F(GameServerToolTest, RefusesToStartOnDamagedStateOrWithoutAKey) {
    std::filesystem::create_directories(state);
    std::ofstream(state / "accounts.json") << "{\"accounts\": [";
    ToolProcess damaged({"--dir", state.string(), "--key-file", keyFile.string()});
    EXPECT_NE(damaged.Line().find("accounts.json is damaged"), std::string::npos);
    EXPECT_EQ(damaged.Wait(), 1);
    EXPECT_EQ(Read(state / "accounts.json"), "{\"accounts\": [") << "the damaged file is left for a person to see";

    // The state is still damaged here, so this also shows that a missing key is reported ahead of
    // it.
    ToolProcess keyless({"--dir", state.string(), "--key-file", (dir.path() / "missing.txt").string()});
    EXPECT_NE(keyless.Line().find("no signing key"), std::string::npos);
    EXPECT_EQ(keyless.Wait(), 2);
    ToolProcess usage({"--port", "80"});
    EXPECT_EQ(usage.Line().rfind("usage: rally-gameserver", 0), 0u);
    EXPECT_EQ(usage.Wait(), 2);
}

}  // namespace
