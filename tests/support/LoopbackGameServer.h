#pragma once
// A real HTTP(S) server on 127.0.0.1 that speaks the game server's protocol, for tests:
//   signed form POSTs ("data" JSON text + "token" = SHA-256 of data followed by the key):
//     /Profile/user_login.php, /Profile/user_sync.php, /Message/server_msg.php, /Ads/oyunlarimiz.php
//   plain form POSTs: /Rewards/daily_rewards_new.php, /Rewards/claim_daily_rewards_new.php, /collect
//   plain GETs: /Ads/ad_list.php?version=... (the advertising configuration), /banners/<name>.png
//   (generated pictures)
// Signed replies are {"data":{...}, "token":"<SHA-256 of the encoded data followed by the key>"};
// a bad request token is answered "TOKEN_HATALI", a missing field "EKSIK_BILGI". Tests script
// replies and faults per path and read back every request the server received.
// With a state directory (the runnable tool, tools/gameserver) the accounts with their stored
// progress and the daily-reward claims are kept there as JSON files written atomically
// ("accounts.json", "daily_rewards.json"), and the messages, promoted games and advertising
// configuration are read from "messages.json", "games.json" and "ad_config.json" at each request
// (written with examples when missing), so a person can edit them while it runs.
#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace httplib {
class Server;
struct Request;
struct Response;
}  // namespace httplib

/// A scripted answer for the next request(s) to one path.
struct LoopbackReply {
    enum class Kind {
        Data,            // a signed endpoint answers with this data object; a plain one with it as body
        Body,            // 200 with this exact body
        Delay,           // wait `delayMs`, then answer normally
        NoAnswer,        // hold the request without answering until the server stops
        Status500,       // HTTP 500
        EmptyBody,       // 200 with an empty body
        Garbage,         // 200 with text that is not JSON
        ErrorCode,       // 200 with a bare server error code (`text`)
        WrongToken,      // a normal reply signed with another key
        UppercaseToken,  // a normal reply whose token is the right digest in uppercase hex
        Status,          // wait `delayMs`, then answer `status` with the exact body `text`
    };
    Kind kind = Kind::Data;
    int delayMs = 0;
    std::string text;
    nlohmann::ordered_json data;
    int status = 200;

    static LoopbackReply WithData(nlohmann::ordered_json d) { return {Kind::Data, 0, {}, std::move(d), 200}; }
    static LoopbackReply WithBody(std::string body) { return {Kind::Body, 0, std::move(body), {}, 200}; }
    static LoopbackReply Delay(int ms) { return {Kind::Delay, ms, {}, {}, 200}; }
    static LoopbackReply NoAnswer() { return {Kind::NoAnswer, 0, {}, {}, 200}; }
    static LoopbackReply Status500() { return {Kind::Status500, 0, {}, {}, 200}; }
    static LoopbackReply EmptyBody() { return {Kind::EmptyBody, 0, {}, {}, 200}; }
    static LoopbackReply Garbage() { return {Kind::Garbage, 0, {}, {}, 200}; }
    static LoopbackReply ErrorCode(std::string code) { return {Kind::ErrorCode, 0, std::move(code), {}, 200}; }
    static LoopbackReply WrongToken() { return {Kind::WrongToken, 0, {}, {}, 200}; }
    static LoopbackReply UppercaseToken() { return {Kind::UppercaseToken, 0, {}, {}, 200}; }
    static LoopbackReply WithStatus(int status, std::string body, int delayMs = 0) {
        LoopbackReply r;
        r.kind = Kind::Status;
        r.status = status;
        r.text = std::move(body);
        r.delayMs = delayMs;
        return r;
    }
};

/// One request as the server received it.
struct LoopbackRequest {
    std::string method;
    std::string path;
    std::vector<std::pair<std::string, std::string>> query;   // in order
    std::vector<std::pair<std::string, std::string>> fields;  // form body fields, in order
    std::string body;
    bool tokenValid = false;      // signed endpoints: the token matched the data text
    nlohmann::ordered_json data;  // signed endpoints: the parsed "data" field (null if unparsable)

    /// The first form field (or else query parameter) with this name; empty when absent.
    std::string Field(const std::string& name) const;
};

class LoopbackGameServer {
public:
    struct Options {
        std::string signingKey = "loopback-test-key-28-chars!!";
        std::string bundle;  // when set, requests with another "bundle" get "BUNDLE_HATALI"
        bool tls = false;    // serve HTTPS with certFile / keyFile
        std::filesystem::path certFile;
        std::filesystem::path keyFile;
        std::filesystem::path stateDir;  // empty: everything in memory
        int port = 0;                    // 0: any free port
    };

    explicit LoopbackGameServer(Options options);
    LoopbackGameServer() : LoopbackGameServer(Options{}) {}
    ~LoopbackGameServer();
    LoopbackGameServer(const LoopbackGameServer&) = delete;
    LoopbackGameServer& operator=(const LoopbackGameServer&) = delete;

    /// Stops listening and releases held requests; called by the destructor.
    void Stop();

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>" (https with TLS): the game server's base address.
    std::string baseUrl() const;
    const std::string& signingKey() const { return options_.signingKey; }

    /// The next `times` requests to `path` get `reply` (times < 0: every request from now on).
    void ScriptReply(const std::string& path, LoopbackReply reply, int times = 1);
    void ClearScripts();

    /// The messages of "/Message/server_msg.php" (an array of message objects).
    void SetMessages(nlohmann::ordered_json messages);
    /// The advertising configuration of "/Ads/ad_list.php".
    void SetAdConfig(nlohmann::ordered_json config);
    /// The promoted games of "/Ads/oyunlarimiz.php" (array of {baslik, market_url, banner_url}).
    void SetGames(nlohmann::ordered_json games, int interval, int maxShows);
    /// Days claimed by a device, and the least seconds between two claims (default 72000).
    void SetDailyRewards(const std::string& deviceId, int claimedDays, int64_t lastClaimUtc = 0);
    void SetDailyRewardWait(int64_t seconds);
    /// The address of a generated banner picture (a PNG of `width` x `height`, one colour).
    std::string BannerUrl(const std::string& name) const;
    void SetBanner(const std::string& name, int width, int height, uint32_t rgba);

    /// Every request received so far, in arrival order.
    std::vector<LoopbackRequest> Requests() const;
    /// The requests received for one path.
    std::vector<LoopbackRequest> RequestsTo(const std::string& path) const;
    /// Progress stored by Write syncs for a client id ({} when none).
    nlohmann::ordered_json StoredProgress(int64_t clientId) const;

    /// The accounts known (by game-services player id: client id).
    std::map<std::string, int64_t> AccountIds() const;

    /// Encodes `data` and signs it: the body of a signed reply.
    std::string SignedBody(const nlohmann::ordered_json& data, const std::string& key) const;

private:
    struct Account {
        int64_t clientId = 0;
        std::string gsId;
        std::string username;
        std::string displayName;
        std::string email;
        int64_t lastSync = 0;
        nlohmann::ordered_json progress = nlohmann::ordered_json::object();
    };
    struct Banner {
        int width = 400;
        int height = 100;
        uint32_t rgba = 0xff3366ffu;
    };
    struct Scripted {
        LoopbackReply reply;
        int times = 1;
    };
    struct Answer {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain";
    };

    void Handle(const httplib::Request& req, httplib::Response& res);
    bool TakeScript(const std::string& path, LoopbackReply& out);
    bool Hold(int ms);  // sleeps up to ms (forever when ms < 0); false when stopping
    Answer Respond(const std::string& path, LoopbackRequest& rec, const LoopbackReply* scripted);
    Answer Signed(const LoopbackRequest& rec, const std::string& path, const LoopbackReply* scripted);
    nlohmann::ordered_json LoginData(const nlohmann::ordered_json& data, std::string& errorCode);
    nlohmann::ordered_json SyncData(const nlohmann::ordered_json& data, std::string& errorCode);
    std::string BannerPng(const std::string& name);
    // The state directory: loads the kept state and writes the editable files when missing.
    void LoadState();
    void SaveAccounts() const;
    void SaveDailyRewards() const;
    // An editable file's JSON, or `fallback` without a state directory or a readable file.
    nlohmann::ordered_json Editable(const char* file, const nlohmann::ordered_json& fallback) const;
    nlohmann::ordered_json DefaultGames() const;

    Options options_;
    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = -1;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::map<std::string, std::vector<Scripted>> scripts_;
    std::vector<LoopbackRequest> requests_;
    nlohmann::ordered_json messages_ = nlohmann::ordered_json::array();
    nlohmann::ordered_json adConfig_;
    nlohmann::ordered_json games_;
    bool gamesSet_ = false;
    int gamesInterval_ = 240;
    int gamesMaxShows_ = 3;
    std::map<std::string, std::pair<int, int64_t>> dailyRewards_;
    int64_t dailyRewardWait_ = 72000;
    std::map<std::string, Account> accounts_;  // by game-services player id
    int64_t nextClientId_ = 1001;
    std::map<std::string, Banner> banners_;
};
