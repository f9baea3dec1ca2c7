#include "tests/support/LoopbackGameServer.h"

#include <httplib.h>
#include <stb_image_write.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cctype>
#include <chrono>
#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <system_error>

#include "engine/net/HttpForm.h"
#include "engine/net/JsonWriter.h"
#include "engine/net/ServerJson.h"
#include "engine/net/ServerToken.h"

using ojson = nlohmann::ordered_json;

namespace {

const char* const kLogin = "/Profile/user_login.php";
const char* const kSync = "/Profile/user_sync.php";
const char* const kMessages = "/Message/server_msg.php";
const char* const kGames = "/Ads/oyunlarimiz.php";
const char* const kAdList = "/Ads/ad_list.php";
const char* const kDailyRewards = "/Rewards/daily_rewards_new.php";
const char* const kClaimDailyRewards = "/Rewards/claim_daily_rewards_new.php";
const char* const kCollect = "/collect";
const char* const kBanners = "/banners/";

// Requests to these paths must carry data and token fields, and their successful replies go out as
// a data and token pair. The ad list, daily rewards, collect and banner paths skip both steps.
bool IsSigned(const std::string& path) {
    return path == kLogin || path == kSync || path == kMessages || path == kGames;
}

// Splits before decoding, so an encoded & or = stays inside its name or value. Order and
// duplicates are kept: "a=1&b&c=x=y" gives (a,1), (b,""), (c,x=y).
std::vector<std::pair<std::string, std::string>> ParseUrlEncoded(const std::string& text) {
    std::vector<std::pair<std::string, std::string>> out;
    size_t start = 0;
    while (start <= text.size() && !text.empty()) {
        size_t end = text.find('&', start);
        if (end == std::string::npos) end = text.size();
        const std::string part = text.substr(start, end - start);
        if (!part.empty()) {
            const size_t eq = part.find('=');
            if (eq == std::string::npos) out.emplace_back(HttpForm::PercentDecode(part), "");
            else out.emplace_back(HttpForm::PercentDecode(part.substr(0, eq)), HttpForm::PercentDecode(part.substr(eq + 1)));
        }
        // When no & is left, end is the text size, so this moves start past it and ends the loop.
        // A trailing & costs one more round with an empty part, which is dropped.
        start = end + 1;
    }
    return out;
}

int64_t NowUtc() { return static_cast<int64_t>(std::time(nullptr)); }

// A missing member, one that is not a string and a value that is not an object all give an empty
// string, so callers test only for empty.
std::string Text(const ojson& j, const char* member) {
    if (!j.is_object()) return {};
    auto it = j.find(member);
    return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Zero stands for missing or not a number, which is why client id 0 is treated as no id in the
// login, sync and load code. A fraction is cut: 2.9 gives 2.
int64_t Integer(const ojson& j, const char* member) {
    if (!j.is_object()) return 0;
    auto it = j.find(member);
    return it != j.end() && it->is_number() ? it->get<int64_t>() : 0;
}

// The server itself rewrites the first two files as accounts and claims change. The other three
// are created once as examples and then only read.
const char* const kAccountsFile = "accounts.json";
const char* const kDailyRewardsFile = "daily_rewards.json";
const char* const kMessagesFile = "messages.json";
const char* const kGamesFile = "games.json";
const char* const kAdConfigFile = "ad_config.json";

// No value means the file did not open, while an empty file gives an empty string. The difference
// matters because empty text then fails to parse as JSON.
std::optional<std::string> ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a file so that a reader (or a crash) sees the old content or the new, never a part.
void WriteAtomically(const std::filesystem::path& file, const std::string& text) {
    // The temporary file sits beside the target, so the rename stays within one file system and
    // can replace the old file in one step.
    const std::filesystem::path tmp = file.string() + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out << text;
        // Buffered output may fail only when it is flushed, so the stream is tested after this.
        // The enclosing block then closes the file before the rename.
        out.flush();
        if (!out) throw std::runtime_error("cannot write " + tmp.string());
    }
    std::error_code ec;
    std::filesystem::rename(tmp, file, ec);
    if (ec) throw std::runtime_error("cannot replace " + file.string() + ": " + ec.message());
}

// Replaces every "{server}" of the text by the server's base address.
std::string WithServer(std::string text, const std::string& base) {
    // The search goes on after the inserted address, so inserted text is never scanned again. The
    // 8 is the length of "{server}".
    for (size_t at = text.find("{server}"); at != std::string::npos; at = text.find("{server}", at + base.size()))
        text.replace(at, 8, base);
    return text;
}

}  // namespace

// Body fields win over query parameters, and the first of several equal names wins. An absent
// field and a blank one both give an empty string.
std::string LoopbackRequest::Field(const std::string& name) const {
    for (const auto& [k, v] : fields)
        if (k == name) return v;
    for (const auto& [k, v] : query)
        if (k == name) return v;
    return {};
}

LoopbackGameServer::LoopbackGameServer(Options options) : options_(std::move(options)) {
    // A reply written after the client hung up must not kill the test process.
    std::signal(SIGPIPE, SIG_IGN);
    // Must be set before LoadState, which writes this value out as the example ad configuration.
    adConfig_ = ojson{{"banner", {"admob"}},       {"game_over_rewarded", {"admob"}}, {"free_rewarded", {"admob"}},
                      {"interstitial", {"admob"}}, {"arena_rewarded", {"admob"}},     {"interstitial_count", 3},
                      {"admob_static", 1}};
    if (options_.tls) {
        auto ssl = std::make_unique<httplib::SSLServer>(options_.certFile.c_str(), options_.keyFile.c_str());
        if (!ssl->is_valid()) throw std::runtime_error("loopback server: bad certificate or key");
        server_ = std::move(ssl);
    } else {
        server_ = std::make_unique<httplib::Server>();
    }
    server_->set_keep_alive_max_count(100);
    server_->set_tcp_nodelay(true);
    auto handler = [this](const httplib::Request& req, httplib::Response& res) { Handle(req, res); };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Binding happens here, before the listening thread starts, so port_ and therefore baseUrl()
    // are settled when the constructor returns. Without a positive port in the options the system
    // picks a free one.
    if (options_.port > 0) port_ = server_->bind_to_port("127.0.0.1", options_.port) ? options_.port : -1;
    else port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: cannot bind 127.0.0.1" +
                                             (options_.port > 0 ? ":" + std::to_string(options_.port) : std::string()));
    // Runs before the thread exists, so it needs no lock, and an exception from a damaged file
    // leaves no running thread behind.
    if (!options_.stateDir.empty()) LoadState();
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // Gives the new thread up to five seconds to start serving, so a test can normally connect as
    // soon as it has the object.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!server_->is_running() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackGameServer::~LoopbackGameServer() { Stop(); }

// The order matters: handlers waiting in Hold must be released first, because the listening thread
// finishes only after its workers do, and the join would otherwise hang. A second call finds no
// joinable thread, so the destructor may follow an explicit Stop.
void LoopbackGameServer::Stop() {
    {
        // Setting the flag under the mutex keeps a waiter from missing the wake-up between testing
        // the flag and going to sleep.
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (server_) server_->stop();
    if (thread_.joinable()) thread_.join();
}

std::string LoopbackGameServer::baseUrl() const {
    return std::string(options_.tls ? "https" : "http") + "://127.0.0.1:" + std::to_string(port_);
}

// Scripts for one path queue up and are used in the order added. A times of zero or less never
// runs out, so it blocks later scripts for that path until ClearScripts.
void LoopbackGameServer::ScriptReply(const std::string& path, LoopbackReply reply, int times) {
    std::lock_guard lock(mutex_);
    scripts_[path].push_back({std::move(reply), times});
}

void LoopbackGameServer::ClearScripts() {
    std::lock_guard lock(mutex_);
    scripts_.clear();
}

void LoopbackGameServer::SetMessages(ojson messages) {
    std::lock_guard lock(mutex_);
    messages_ = std::move(messages);
}

void LoopbackGameServer::SetAdConfig(ojson config) {
    std::lock_guard lock(mutex_);
    adConfig_ = std::move(config);
}

void LoopbackGameServer::SetGames(ojson games, int interval, int maxShows) {
    std::lock_guard lock(mutex_);
    games_ = std::move(games);
    // Tells an empty list set on purpose from a list never set; only the latter is replaced by the
    // built-in game. The list is served only without a state directory.
    gamesSet_ = true;
    gamesInterval_ = interval;
    gamesMaxShows_ = maxShows;
}

// Setting 0 days with a last claim of 0 makes the device look as if it had never claimed. The
// change reaches the disk only with the next save, such as a claim.
void LoopbackGameServer::SetDailyRewards(const std::string& deviceId, int claimedDays, int64_t lastClaimUtc) {
    std::lock_guard lock(mutex_);
    dailyRewards_[deviceId] = {claimedDays, lastClaimUtc};
}

void LoopbackGameServer::SetDailyRewardWait(int64_t seconds) {
    std::lock_guard lock(mutex_);
    dailyRewardWait_ = seconds;
}

std::string LoopbackGameServer::BannerUrl(const std::string& name) const {
    return baseUrl() + kBanners + name + ".png";
}

// The name is the part of the address before ".png", as in BannerUrl. The colour holds red in its
// highest byte and alpha in its lowest.
void LoopbackGameServer::SetBanner(const std::string& name, int width, int height, uint32_t rgba) {
    std::lock_guard lock(mutex_);
    banners_[name] = Banner{width, height, rgba};
}

// Returns a copy taken under the lock, so the caller can go through it while new requests arrive.
std::vector<LoopbackRequest> LoopbackGameServer::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

std::vector<LoopbackRequest> LoopbackGameServer::RequestsTo(const std::string& path) const {
    std::lock_guard lock(mutex_);
    std::vector<LoopbackRequest> out;
    for (const auto& r : requests_)
        if (r.path == path) out.push_back(r);
    return out;
}

// Accounts are keyed by player id, so finding one by client id takes a walk through the map. An
// unknown id gives an empty object.
ojson LoopbackGameServer::StoredProgress(int64_t clientId) const {
    std::lock_guard lock(mutex_);
    for (const auto& [id, a] : accounts_)
        if (a.clientId == clientId) return a.progress;
    return ojson::object();
}

std::map<std::string, int64_t> LoopbackGameServer::AccountIds() const {
    std::lock_guard lock(mutex_);
    std::map<std::string, int64_t> out;
    for (const auto& [id, a] : accounts_) out[id] = a.clientId;
    return out;
}

// The token covers the exact text placed in the body, so the data is encoded once and inserted
// raw. Encoding it a second time could change bytes and make the token fail.
std::string LoopbackGameServer::SignedBody(const ojson& data, const std::string& key) const {
    const std::string text = ServerJson::EncodeJson(data);
    JsonWriter w;
    w.BeginObject();
    w.Key("data");
    w.Raw(text);
    w.Key("token");
    w.String(ServerToken::Sign(text, key));
    w.EndObject();
    return w.Take();
}

// The caller must hold the mutex.
bool LoopbackGameServer::TakeScript(const std::string& path, LoopbackReply& out) {
    auto it = scripts_.find(path);
    if (it == scripts_.end() || it->second.empty()) return false;
    Scripted& s = it->second.front();
    out = s.reply;
    // With times 2, the first request leaves 1, the second reaches 0 and removes the entry, and
    // the third sees the next script. The reply is copied out before this because the removal ends
    // the life of s.
    if (s.times > 0 && --s.times == 0) it->second.erase(it->second.begin());
    return true;
}

// Waits for the given time, or until Stop when ms is negative, and returns false if the server is
// stopping. The wait releases the mutex, so other requests are still answered, but the caller must
// not hold it already.
bool LoopbackGameServer::Hold(int ms) {
    std::unique_lock lock(mutex_);
    if (ms < 0) {
        wake_.wait(lock, [this] { return stopping_; });
    } else {
        wake_.wait_for(lock, std::chrono::milliseconds(ms), [this] { return stopping_; });
    }
    return !stopping_;
}

void LoopbackGameServer::Handle(const httplib::Request& req, httplib::Response& res) {
    LoopbackRequest rec;
    rec.method = req.method;
    rec.path = req.path;
    rec.body = req.body;
    // The query is taken from the raw target, so it goes through the same splitting and decoding
    // as a form body.
    const size_t q = req.target.find('?');
    if (q != std::string::npos) rec.query = ParseUrlEncoded(req.target.substr(q + 1));
    if (req.method == "POST") rec.fields = ParseUrlEncoded(req.body);
    if (IsSigned(rec.path)) {
        const std::string dataText = rec.Field("data");
        // The token is checked against the decoded field text, not against parsed JSON. The result
        // is recorded even if a script later bypasses the check in Signed.
        rec.tokenValid = ServerToken::Verify(dataText, options_.signingKey, rec.Field("token"));
        std::string ignored;
        // Text that does not parse leaves rec.data as it was, and Signed later turns away a value
        // that is not an object.
        if (auto parsed = ServerJson::Parse(dataText, &ignored)) rec.data = std::move(*parsed);
    }

    LoopbackReply script;
    bool scripted = false;
    {
        std::lock_guard lock(mutex_);
        // Recorded before any delay, so a test can see a request whose answer is still being held
        // back.
        requests_.push_back(rec);
        scripted = TakeScript(rec.path, script);
    }
    if (scripted && script.kind == LoopbackReply::Kind::Delay) {
        if (!Hold(script.delayMs)) return void(res.status = 503);
        // After its delay the request is handled as if there were no script, so the client gets
        // the ordinary reply late.
        scripted = false;
    }
    if (scripted && script.kind == LoopbackReply::Kind::Status && script.delayMs > 0 && !Hold(script.delayMs))
        return void(res.status = 503);
    if (scripted && script.kind == LoopbackReply::Kind::NoAnswer) {
        // The client hears nothing until Stop wakes this wait.
        Hold(-1);
        res.status = 503;
        return;
    }
    Answer a;
    {
        // The lock is taken a second time instead of being kept, because Hold locks the same
        // mutex. Requests handled during a delay may therefore have changed the state used here.
        std::lock_guard lock(mutex_);
        a = Respond(rec.path, rec, scripted ? &script : nullptr);
    }
    res.status = a.status;
    res.set_content(a.body, a.contentType.c_str());
}

// Must be called with the mutex held, as it reads and changes shared state. The kinds in the
// switch replace the whole reply and skip every check; Data, WrongToken and UppercaseToken fall
// through to the endpoint code.
LoopbackGameServer::Answer LoopbackGameServer::Respond(const std::string& path, LoopbackRequest& rec,
                                                       const LoopbackReply* scripted) {
    using K = LoopbackReply::Kind;
    if (scripted) {
        switch (scripted->kind) {
            case K::Body: return {200, scripted->text};
            case K::Status500: return {500, "Internal Server Error"};
            case K::EmptyBody: return {200, ""};
            // A page of markup followed by a cut-off object, so a client's JSON parser must reject
            // it despite status 200.
            case K::Garbage: return {200, "<html><body>502 Bad Gateway</body></html>{\"data\":"};
            case K::ErrorCode: return {200, scripted->text};
            case K::Status: return {scripted->status, scripted->text};
            default: break;
        }
    }
    if (IsSigned(path)) return Signed(rec, path, scripted);

    if (path == kAdList) {
        // A scripted value comes first, then the file in the state directory, then the
        // configuration held in memory.
        const ojson body = scripted && scripted->kind == K::Data ? scripted->data : Editable(kAdConfigFile, adConfig_);
        return {200, ServerJson::EncodeJson(body), "application/json"};
    }
    if (path == kDailyRewards || path == kClaimDailyRewards) {
        const std::string device = rec.Field("d");
        if (device.empty()) return {200, "EKSIK_BILGI"};
        if (!options_.bundle.empty() && rec.Field("bundle") != options_.bundle) return {200, "BUNDLE_HATALI"};
        // An unknown device gets a new entry of 0 days and time 0, which is the pair reported
        // below as NOT_CLAIMED.
        auto& [days, last] = dailyRewards_[device];
        if (path == kClaimDailyRewards) {
            ++days;
            last = NowUtc();
            // With a state directory the claim is on disk before the client reads OK; if the write
            // fails, the exception prevents that reply.
            SaveDailyRewards();
            return {200, "OK"};
        }
        if (scripted && scripted->kind == K::Data) return {200, ServerJson::EncodeJson(scripted->data)};
        if (days == 0 && last == 0) return {200, "NOT_CLAIMED"};
        // With a last claim at 1000 and a wait of 60, a request at 1059 gets next 1060, and one at
        // 1060 gets the day count.
        if (NowUtc() - last < dailyRewardWait_) return {200, ServerJson::EncodeJson(ojson{{"next", last + dailyRewardWait_}})};
        return {200, ServerJson::EncodeJson(ojson{{"d", days}})};
    }
    if (path == kCollect) return {200, ""};
    if (path.rfind(kBanners, 0) == 0 && path.size() > 4 && path.ends_with(".png")) {
        // Removes the prefix and the four characters of ".png": "/banners/game1.png" has 18
        // characters, so 18 - 9 - 4 leaves the 5 of "game1".
        const std::string name = path.substr(std::string(kBanners).size(), path.size() - std::string(kBanners).size() - 4);
        return {200, BannerPng(name), "image/png"};
    }
    return {404, "Not Found"};
}

LoopbackGameServer::Answer LoopbackGameServer::Signed(const LoopbackRequest& rec, const std::string& path,
                                                      const LoopbackReply* scripted) {
    using K = LoopbackReply::Kind;
    // The order of these checks decides which code a request with several faults gets. The codes
    // are sent as plain text with status 200 and no token.
    if (rec.Field("data").empty() || rec.Field("token").empty()) return {200, "EKSIK_BILGI"};
    if (!rec.tokenValid) return {200, "TOKEN_HATALI"};
    if (!rec.data.is_object()) return {200, "JSON_COZULEMEDI"};
    if (!options_.bundle.empty() && Text(rec.data, "bundle") != options_.bundle) return {200, "BUNDLE_HATALI"};

    ojson data;
    std::string errorCode;
    // Scripted data still needs a valid request, but it skips the login and sync handlers, so no
    // account is created or changed.
    if (scripted && scripted->kind == K::Data) {
        data = scripted->data;
    } else if (path == kLogin) {
        data = LoginData(rec.data, errorCode);
    } else if (path == kSync) {
        data = SyncData(rec.data, errorCode);
    } else if (path == kMessages) {
        data = ojson{{"msgs", Editable(kMessagesFile, messages_)}};
    } else if (!options_.stateDir.empty()) {
        // The file holds plain addresses; banner addresses go out URL-encoded.
        data = Editable(kGamesFile, DefaultGames());
        if (auto g = data.find("oyunlar"); g != data.end() && g->is_array())
            for (ojson& game : *g)
                if (game.is_object())
                    for (const char* member : {"market_url", "banner_url"})
                        if (auto m = game.find(member); m != game.end() && m->is_string()) {
                            // The placeholder is filled in before encoding, because encoding first
                            // would alter its braces and it would no longer be found.
                            const std::string url = WithServer(m->get<std::string>(), baseUrl());
                            *m = std::string(member) == "banner_url" ? HttpForm::PercentEncode(url) : url;
                        }
    } else {
        ojson games = games_;
        if (!gamesSet_)
            games = ojson::array({ojson{{"baslik", "Loopback Rally 2"},
                                        {"market_url", "https://store.example/apps/loopback-rally-2"},
                                        {"banner_url", HttpForm::PercentEncode(BannerUrl("game1"))}}});
        data = ojson{{"oyunlar", games}, {"interval", gamesInterval_}, {"max_gosterim", gamesMaxShows_}};
    }
    // A handler that sets an error code also returns a null value, which is dropped here so that
    // only the bare code goes out.
    if (!errorCode.empty()) return {200, errorCode};

    std::string body;
    if (scripted && scripted->kind == K::WrongToken) {
        // Signing with a changed key gives a token of the usual form that does not match the data.
        body = SignedBody(data, options_.signingKey + "-wrong");
    } else if (scripted && scripted->kind == K::UppercaseToken) {
        body = SignedBody(data, options_.signingKey);
        // The token is the last member, so searching from the end finds it even if the data holds
        // the same text. The 9 skips the quoted name, the colon and the opening quote.
        const size_t at = body.rfind("\"token\":\"") + 9;
        std::transform(body.begin() + static_cast<long>(at), body.begin() + static_cast<long>(at) + 64,
                       body.begin() + static_cast<long>(at), [](char c) { return static_cast<char>(std::toupper(c)); });
    } else {
        body = SignedBody(data, options_.signingKey);
    }
    return {200, body, "application/json"};
}

// Finds or creates the account for a player id. In the error returns, the comma first stores the
// code and then yields a null value as the result.
ojson LoopbackGameServer::LoginData(const ojson& data, std::string& errorCode) {
    if (Text(data, "source") != "GameServices") return errorCode = "KAYNAK_TANIMLANAMADI", ojson();
    auto sp = data.find("service_profile");
    if (sp == data.end() || !sp->is_object() || Text(*sp, "playerId").empty())
        return errorCode = "GIRIS_YAPILAN_KAYNAK_BULUNAMADI", ojson();
    const std::string playerId = Text(*sp, "playerId");
    auto it = accounts_.find(playerId);
    // User name and display name are taken only when the account is created; later logins can
    // change only the email.
    if (it == accounts_.end()) {
        Account a;
        a.clientId = nextClientId_++;
        a.gsId = playerId;
        a.username = Text(*sp, "username");
        a.displayName = Text(*sp, "displayName");
        if (a.displayName.empty()) a.displayName = "Player " + std::to_string(a.clientId);
        a.email = Text(*sp, "email");
        it = accounts_.emplace(playerId, std::move(a)).first;
    }
    Account& a = it->second;
    const int64_t claimed = Integer(data, "client_id");
    // A client id of 0 means the client does not know its id yet. Any other value must belong to
    // this player's account.
    if (claimed != 0 && claimed != a.clientId) return errorCode = "FARKLI_KULLANICI", ojson();
    if (!Text(*sp, "email").empty()) a.email = Text(*sp, "email");
    // Saved before the reply is built, so with a state directory a client is not given an id that
    // a restart would forget.
    SaveAccounts();
    ojson profile{{"client_id", a.clientId},     {"gs_id", a.gsId},     {"gs_username", a.username},
                  {"display_name", a.displayName}, {"email", a.email}, {"last_sync", a.lastSync},
                  {"device_id", Text(data, "device_id")}};
    return ojson{{"profile", profile}};
}

// Write stores the groups sent by the client, while Read compares them with the stored ones and
// returns what is stored. The account must already exist from a login.
ojson LoopbackGameServer::SyncData(const ojson& data, std::string& errorCode) {
    auto pit = data.find("profile");
    const int64_t clientId = pit != data.end() ? Integer(*pit, "client_id") : 0;
    Account* account = nullptr;
    for (auto& [id, a] : accounts_)
        if (a.clientId == clientId && clientId != 0) account = &a;
    if (!account) return errorCode = "KULLANICI_BULUNAMADI", ojson();

    // Request member -> stored (and reply) member.
    static const std::pair<const char*, const char*> kGroups[] = {
        {"finance", "finance"}, {"vehicle_inventory", "vehicles"}, {"statics", "statics"},
        {"events", "events"},   {"eventRanks", "eventRanks"},      {"licenses", "licenses"}};
    const std::string mode = Text(data, "s");
    if (mode == "Write") {
        for (const auto& [in, stored] : kGroups)
            if (auto g = data.find(in); g != data.end()) account->progress[stored] = *g;
        account->lastSync = NowUtc();
        SaveAccounts();
        return ojson{{"diff_state", false}};
    }
    if (mode != "Read") return errorCode = "EKSIK_BILGI", ojson();
    bool different = false;
    for (const auto& [in, stored] : kGroups) {
        auto g = data.find(in);
        if (g == data.end()) continue;
        auto s = account->progress.find(stored);
        // A group counts as different when it is not stored yet or its encoded text differs. A
        // stored group that the client did not send is skipped and does not set the flag.
        if (s == account->progress.end() || ServerJson::EncodeJson(*s) != ServerJson::EncodeJson(*g)) different = true;
    }
    ojson reply = ojson::object();
    // Replies use the stored names, so what came in as vehicle_inventory goes back as vehicles.
    // Groups never written are left out.
    for (const char* name : {"finance", "vehicles", "events", "eventRanks", "licenses", "statics"})
        if (auto s = account->progress.find(name); s != account->progress.end()) reply[name] = *s;
    reply["diff_state"] = different;
    return reply;
}

// Draws a banner of one colour. An unknown name is not an error and gets the default size and
// colour.
std::string LoopbackGameServer::BannerPng(const std::string& name) {
    Banner b;
    if (auto it = banners_.find(name); it != banners_.end()) b = it->second;
    // Four bytes per pixel. The cast comes first so that the product is computed as size_t.
    std::vector<uint8_t> pixels(static_cast<size_t>(b.width) * b.height * 4);
    for (size_t i = 0; i < pixels.size(); i += 4) {
        // Takes the bytes from high to low: 0xFF8000FF becomes red 255, green 128, blue 0, alpha
        // 255.
        pixels[i] = static_cast<uint8_t>(b.rgba >> 24);
        pixels[i + 1] = static_cast<uint8_t>(b.rgba >> 16);
        pixels[i + 2] = static_cast<uint8_t>(b.rgba >> 8);
        pixels[i + 3] = static_cast<uint8_t>(b.rgba);
    }
    std::string png;
    // The callback must convert to a plain function pointer, so it captures nothing and receives
    // the string through its context argument.
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &png, b.width, b.height, 4, pixels.data(), b.width * 4);
    return png;
}

// Keeps the "{server}" placeholder because this value is also written to disk, where a fixed
// address would go stale if the port changed. Signed fills it in for each reply.
ojson LoopbackGameServer::DefaultGames() const {
    return ojson{{"oyunlar", ojson::array({ojson{{"baslik", "Loopback Rally 2"},
                                                {"market_url", "https://store.example/apps/loopback-rally-2"},
                                                {"banner_url", "{server}/banners/game1.png"}}})},
                 {"interval", gamesInterval_},
                 {"max_gosterim", gamesMaxShows_}};
}

// Reads the file on each call, so an edit takes effect with the next request. A file that does not
// open, or is not JSON, gives the fallback instead of a failed request.
ojson LoopbackGameServer::Editable(const char* file, const ojson& fallback) const {
    if (options_.stateDir.empty()) return fallback;
    const std::optional<std::string> text = ReadFile(options_.stateDir / file);
    if (!text) return fallback;
    // The last argument turns parse exceptions off; bad text gives a discarded value, tested next.
    ojson parsed = ojson::parse(*text, nullptr, false);
    if (parsed.is_discarded()) {
        std::fprintf(stderr, "rally-gameserver: %s is not JSON; using the built-in example\n", file);
        return fallback;
    }
    return parsed;
}

// Restores accounts and claims, then creates any editable file that is missing. It may throw,
// which ends construction.
void LoopbackGameServer::LoadState() {
    const std::filesystem::path& dir = options_.stateDir;
    std::filesystem::create_directories(dir);
    // A state file that cannot be read stops the server: starting empty would lose the accounts.
    auto load = [&](const char* file) -> ojson {
        const std::optional<std::string> text = ReadFile(dir / file);
        // The null value fails the is_object tests below, so a first start simply keeps the
        // defaults.
        if (!text) return nullptr;
        ojson parsed = ojson::parse(*text, nullptr, false);
        if (parsed.is_discarded() || !parsed.is_object())
            throw std::runtime_error((dir / file).string() + " is damaged (not a JSON object)");
        return parsed;
    };
    if (ojson state = load(kAccountsFile); state.is_object()) {
        nextClientId_ = std::max<int64_t>(nextClientId_, Integer(state, "next_client_id"));
        if (auto list = state.find("accounts"); list != state.end() && list->is_array())
            for (const ojson& j : *list) {
                Account a;
                a.clientId = Integer(j, "client_id");
                a.gsId = Text(j, "gs_id");
                a.username = Text(j, "username");
                a.displayName = Text(j, "display_name");
                a.email = Text(j, "email");
                a.lastSync = Integer(j, "last_sync");
                if (auto p = j.find("progress"); p != j.end() && p->is_object()) a.progress = *p;
                // Without a player id there is no map key, and a client id of 0 means none, so
                // such an entry is skipped.
                if (a.gsId.empty() || a.clientId == 0) continue;
                // Keeps new ids above every loaded one even if the stored counter is behind: a
                // counter of 5 and an account with id 9 give 10 next.
                nextClientId_ = std::max(nextClientId_, a.clientId + 1);
                // The move takes place only in the assignment, after the key has been looked up,
                // so a.gsId is still intact there. If two entries share a player id, the later one
                // wins.
                accounts_[a.gsId] = std::move(a);
            }
    }
    if (ojson state = load(kDailyRewardsFile); state.is_object()) {
        if (auto w = state.find("wait_seconds"); w != state.end() && w->is_number()) dailyRewardWait_ = w->get<int64_t>();
        if (auto devices = state.find("devices"); devices != state.end() && devices->is_object())
            for (const auto& [device, j] : devices->items())
                dailyRewards_[device] = {static_cast<int>(Integer(j, "days")), Integer(j, "last_claim")};
    }
    // Creates the file on a first start, so wait_seconds is there to edit. Unlike the editable
    // files it is read only at startup, and the next claim overwrites it.
    SaveDailyRewards();
    // Examples of the editable files, so their format is at hand.
    const std::pair<const char*, ojson> examples[] = {
        {kMessagesFile, ojson::array({ojson{{"id", "welcome-1"},
                                            {"title", "WELCOME"},
                                            {"msg", "Thanks for trying the local game server. Here are some coins."},
                                            {"url", ""},
                                            {"positiveButtonTitle", "COLLECT"},
                                            {"negativeButtonTitle", ""},
                                            {"odul", 500},
                                            {"hasAction", true}}})},
        {kGamesFile, DefaultGames()},
        {kAdConfigFile, adConfig_},
    };
    // Files that already exist are left alone, so edits survive a restart.
    for (const auto& [file, example] : examples)
        if (!std::filesystem::exists(dir / file)) WriteAtomically(dir / file, example.dump(2) + "\n");
}

// Rewrites the complete account file each time, and does nothing without a state directory. The
// caller must hold the mutex, since the whole map is read.
void LoopbackGameServer::SaveAccounts() const {
    if (options_.stateDir.empty()) return;
    ojson list = ojson::array();
    for (const auto& [id, a] : accounts_)
        list.push_back(ojson{{"client_id", a.clientId},     {"gs_id", a.gsId},   {"username", a.username},
                             {"display_name", a.displayName}, {"email", a.email}, {"last_sync", a.lastSync},
                             {"progress", a.progress}});
    WriteAtomically(options_.stateDir / kAccountsFile,
                    ojson{{"next_client_id", nextClientId_}, {"accounts", list}}.dump(2) + "\n");
}

// Also called from LoadState, before the server thread starts; later calls come from Respond with
// the mutex held.
void LoopbackGameServer::SaveDailyRewards() const {
    if (options_.stateDir.empty()) return;
    ojson devices = ojson::object();
    for (const auto& [device, claim] : dailyRewards_)
        devices[device] = ojson{{"days", claim.first}, {"last_claim", claim.second}};
    WriteAtomically(options_.stateDir / kDailyRewardsFile,
                    ojson{{"wait_seconds", dailyRewardWait_}, {"devices", devices}}.dump(2) + "\n");
}
