/*
 * Runs HTTP requests side by side on one curl multi handle. Start builds an easy handle with its
 * Transfer and parks both in active_; Poll lets curl move data, which arrives through OnBody, and
 * passes each completed transfer to Finish, which fills in the shared HttpRequest. Callers hold
 * that same request and watch its done flag, so results appear only while something polls.
 * Whichever way a transfer ends, its easy handle and header list are freed here, while the request
 * lives on with its holders.
 */
#include "engine/net/HttpClient.h"

#include <curl/curl.h>
#include <stb_image.h>

#include <mutex>
#include <stdexcept>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

// Curl keeps raw pointers to this object, its errorText and its postBody, so it must not move or
// die before the easy handle is cleaned up. Holding it by unique_ptr in active_ keeps its address
// fixed when the map rehashes.
struct HttpClient::Transfer {
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::shared_ptr<HttpRequest> request;
    std::string postBody;
    size_t maxBody = 0;
    bool tooLarge = false;
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// The string is built on first use, so it is ready even if another file's static initialisation
// sets or reads it.
std::string& BaseUrlSetting() {
    static std::string url;
    return url;
}

void DecodeTexture(HttpRequest& r, std::string& error, HttpImage& out) {
    const auto* bytes = reinterpret_cast<const stbi_uc*>(r.body().data());
    const int size = static_cast<int>(r.body().size());
    int w = 0, h = 0, channels = 0;
    if (r.body().empty() || !stbi_info_from_memory(bytes, size, &w, &h, &channels)) {
        error = std::string("image could not be decoded: ") + (r.body().empty() ? "empty body" : stbi_failure_reason());
        return;
    }
    // The size comes from the image header alone, so an oversized picture is refused before memory
    // for its pixels is allocated. 4096x4096 is exactly the limit and passes; 4097x4096 does not.
    if (w <= 0 || h <= 0 || static_cast<long>(w) * h > HttpClient::kMaxImagePixels) {
        error = "image of " + std::to_string(w) + "x" + std::to_string(h) + " is too large";
        return;
    }
    // Asking for 4 channels makes stb_image expand grey or RGB input to RGBA, so the copy below is
    // w * h * 4 bytes whatever the file's own channel count.
    stbi_uc* pixels = stbi_load_from_memory(bytes, size, &w, &h, &channels, 4);
    if (!pixels) {
        error = std::string("image could not be decoded: ") + stbi_failure_reason();
        return;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * h * 4);
    stbi_image_free(pixels);
}

}  // namespace

// Curl calls this for each piece of the reply. The limit is tested before appending, so the body
// never grows past maxBody: with a limit of 10 and 8 bytes held, 2 more fit but 3 end the
// transfer.
size_t HttpClient::OnBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    const size_t n = size * count;
    std::string& body = t->request->body_;
    if (body.size() + n > t->maxBody) {
        t->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    body.append(data, n);
    return n;
}

HttpClient::HttpClient() {
    static std::once_flag once;
    // Curl's global set-up must come before other curl calls and is shared by all clients, so the
    // first constructor does it once.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
}

HttpClient::~HttpClient() {
    DropTransfers();
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::CancelAll() {
    // Easy handles have to leave the multi handle before it is cleaned up, so the transfers go
    // first.
    DropTransfers();
    // A new multi handle drops the cached connections of the old one.
    curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = curl_multi_init();
    if (!multi_) throw std::runtime_error("curl_multi_init failed");
}

void HttpClient::DropTransfers() {
    for (auto& [easy, t] : active_) {
        HttpRequest& r = *t->request;
        // The request is marked done as well as failed, so code waiting on isDone() stops waiting.
        // Partial body data is thrown away, as in Finish.
        r.networkError_ = true;
        r.error_ = "request cancelled";
        r.body_.clear();
        r.done_ = true;
        // Curl wants this order: detach the easy handle, then clean it up, and only then free the
        // header list, which the handle points to without owning.
        curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
    }
    active_.clear();
}

HttpClient& HttpClient::Main() {
    static HttpClient client;
    return client;
}

void HttpClient::InstallEngineHook() {
    Engine::Get().AddHook(EnginePhase::PreUpdate, [] { HttpClient::Main().Poll(); });
    Engine::Get().AddHook(EnginePhase::Shutdown, [] {
        HttpClient& http = HttpClient::Main();
        // Requests in flight get up to shutdownWait_ to complete normally; what remains is then
        // cancelled. With the default of 0 they are cancelled at once.
        if (http.shutdownWait_.count() > 0) http.FinishActive(http.shutdownWait_);
        http.CancelAll();
    });
}

// Url() adds no separator of its own, so trailing slashes go here: "base//" is stored as "base",
// and Url("/top") gives "base/top".
void HttpClient::SetBaseUrl(std::string url) {
    while (!url.empty() && url.back() == '/') url.pop_back();
    BaseUrlSetting() = std::move(url);
}

const std::string& HttpClient::BaseUrl() { return BaseUrlSetting(); }

std::string HttpClient::Url(std::string_view path) { return BaseUrlSetting() + std::string(path); }

void HttpClient::SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total) {
    connectLimit_ = connect;
    totalLimit_ = total;
}

void HttpClient::SetCaFile(std::filesystem::path pemFile) { caFile_ = std::move(pemFile); }

std::shared_ptr<HttpRequest> HttpClient::Get(const std::string& url) {
    return Start(url, "GET", HttpRequest::Kind::Text, {}, false);
}

std::shared_ptr<HttpRequest> HttpClient::PostForm(const std::string& url, const HttpForm& form) {
    return Start(url, "POST", HttpRequest::Kind::Text, form.Encode(), true);
}

std::shared_ptr<HttpRequest> HttpClient::GetTexture(const std::string& url) {
    return Start(url, "GET", HttpRequest::Kind::Texture, {}, false);
}

// A request object is returned even when curl refuses to start; it is then already done with
// networkError set, so callers handle that like a later failure and need no null check.
std::shared_ptr<HttpRequest> HttpClient::Start(const std::string& url, const char* method, HttpRequest::Kind kind,
                                               std::string postBody, bool post) {
    auto request = std::make_shared<HttpRequest>();
    request->url_ = url;
    request->method_ = method;
    request->kind_ = kind;

    auto t = std::make_unique<Transfer>();
    t->request = request;
    t->postBody = std::move(postBody);
    // The limit is copied per transfer, so a later SetMaxBodyBytes leaves requests already started
    // alone.
    t->maxBody = maxBody_;
    t->easy = curl_easy_init();
    if (!t->easy) {
        request->networkError_ = true;
        request->error_ = "curl_easy_init failed";
        request->done_ = true;
        Log::Error("HTTP " + std::string(method) + " " + url + " failed: " + request->error_);
        return request;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect never downgrades an https request to plain http.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, url.rfind("https://", 0) == 0 ? "https" : "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
    // Keeps curl from using process signals for its timeouts.
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectLimit_.count()));
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(totalLimit_.count()));
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!caFile_.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, caFile_.c_str());
    curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "rally");
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &OnBody);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (post) {
        curl_easy_setopt(e, CURLOPT_POST, 1L);
        // POSTFIELDS stores the pointer without copying, which is why the body lives in the
        // Transfer rather than in a local. The explicit size spares curl from measuring it as a C
        // string.
        curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->postBody.c_str());
        curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
        t->headers = curl_slist_append(t->headers, "Content-Type: application/x-www-form-urlencoded");
        // A header with no value removes the one curl would add itself, so a larger POST does not
        // pause for a "100 Continue" answer.
        t->headers = curl_slist_append(t->headers, "Expect:");
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
    }
    const CURLMcode added = curl_multi_add_handle(static_cast<CURLM*>(multi_), e);
    if (added != CURLM_OK) {
        request->networkError_ = true;
        request->error_ = curl_multi_strerror(added);
        request->done_ = true;
        curl_easy_cleanup(e);
        curl_slist_free_all(t->headers);
        Log::Error("HTTP " + std::string(method) + " " + url + " failed: " + request->error_);
        return request;
    }
    // The easy handle is the key because curl's completion messages identify a transfer by it.
    active_.emplace(e, std::move(t));
    return request;
}

void HttpClient::Poll() {
    if (active_.empty()) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        auto it = active_.find(msg->easy_handle);
        if (it == active_.end()) continue;
        std::unique_ptr<Transfer> t = std::move(it->second);
        active_.erase(it);
        // Finish runs before the handle is removed: it still queries the handle for the status,
        // and msg is no longer valid after the removal.
        Finish(*t, msg->data.result);
        curl_multi_remove_handle(multi, t->easy);
        curl_easy_cleanup(t->easy);
        curl_slist_free_all(t->headers);
    }
}

void HttpClient::Finish(Transfer& t, int curlCode) {
    HttpRequest& r = *t.request;
    long status = 0;
    curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
    r.status_ = status;
    if (curlCode != CURLE_OK) {
        r.networkError_ = true;
        // The size limit is checked first because curl itself only sees a failed write. Otherwise
        // curl's detailed text is preferred, with the generic text for the code as fallback.
        if (t.tooLarge) r.error_ = "reply larger than " + std::to_string(t.maxBody) + " bytes";
        else if (t.errorText[0]) r.error_ = t.errorText;
        else r.error_ = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        r.body_.clear();
        Log::Error("HTTP " + r.method_ + " " + r.url_ + " failed: " + r.error_);
    } else if (status >= 400) {
        // Unlike a network error, an HTTP error keeps the body, so callers can read what the
        // server said.
        r.httpError_ = true;
        r.error_ = "HTTP " + std::to_string(status);
        Log::Warning("HTTP " + r.method_ + " " + r.url_ + " answered " + std::to_string(status));
    } else if (r.kind_ == HttpRequest::Kind::Texture) {
        // A decoding failure sets only error_, not an error flag, so ok() stays true; callers must
        // look at texture() or error() to notice it.
        DecodeTexture(r, r.error_, r.texture_);
        if (!r.error_.empty()) Log::Warning("HTTP GET " + r.url_ + ": " + r.error_);
    }
    r.done_ = true;
}

void HttpClient::Wait(std::chrono::milliseconds limit) {
    // The poll returns early on network activity, so limit is an upper bound; with nothing in
    // flight there is no wait at all.
    if (!active_.empty()) curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, static_cast<int>(limit.count()), nullptr);
    Poll();
}

void HttpClient::FinishActive(std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // The first Poll runs even with a limit of 0. After that the wait is cut into 10 ms slices, so
    // the deadline is checked often.
    Poll();
    while (!active_.empty() && std::chrono::steady_clock::now() < end) Wait(std::chrono::milliseconds(10));
}

bool HttpClient::RunUntilDone(const HttpRequest& request, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    // This advances every transfer of the client, so other requests may finish during the call
    // too.
    Poll();
    while (!request.isDone() && std::chrono::steady_clock::now() < end) Wait(std::chrono::milliseconds(10));
    return request.isDone();
}
