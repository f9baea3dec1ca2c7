#pragma once
// HTTP client over libcurl's multi interface, driven from the main thread: Poll() advances every
// transfer without blocking and finishes those that completed; the engine calls it once per
// frame (PreUpdate) once InstallEngineHook() has run. Every request has a connect limit (5 s) and
// a total limit (15 s) that end it as a network error. TLS peers are always verified; only http
// and https URLs are fetched.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/net/HttpForm.h"
#include "engine/net/HttpRequest.h"

class HttpClient {
public:
    static constexpr std::chrono::milliseconds kConnectLimit{5000};
    static constexpr std::chrono::milliseconds kTotalLimit{15000};
    static constexpr size_t kMaxBodyBytes = 16u << 20;
    static constexpr long kMaxImagePixels = 4096L * 4096L;

    HttpClient();
    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

    /// The process-wide client the game uses.
    static HttpClient& Main();
    /// Adds the hooks that poll Main() once per frame (PreUpdate) and cancel its requests at
    /// shutdown; call again after Engine::ResetForTests.
    static void InstallEngineHook();

    /// The game server's base address, e.g. "https://games.example" (a setting, no trailing '/').
    static void SetBaseUrl(std::string url);
    static const std::string& BaseUrl();
    /// The base address followed by `path` (which starts with '/').
    static std::string Url(std::string_view path);

    /// Starts a GET of `url`.
    std::shared_ptr<HttpRequest> Get(const std::string& url);
    /// Starts a POST of `form` URL-encoded, fields in their order.
    std::shared_ptr<HttpRequest> PostForm(const std::string& url, const HttpForm& form);
    /// Starts a GET whose body is decoded (PNG, JPEG, ...) into RGBA pixels when it arrives.
    std::shared_ptr<HttpRequest> GetTexture(const std::string& url);

    /// Advances all transfers without blocking and finishes the completed ones.
    void Poll();
    /// Waits up to `limit` for network activity, then polls (for tools and tests off the frame loop).
    void Wait(std::chrono::milliseconds limit);
    /// Polls until `request` is done or `limit` has passed; returns whether it is done.
    bool RunUntilDone(const HttpRequest& request, std::chrono::milliseconds limit);
    /// Ends every request in flight as a network error ("request cancelled") and closes all
    /// connections; the engine does this at shutdown.
    void CancelAll();
    /// Requests still in flight.
    size_t activeCount() const { return active_.size(); }
    /// How long shut-down waits for requests still in flight before it cancels them (0: none;
    /// the game sets a short wait so that its last analytics hits reach the service).
    void SetShutdownWait(std::chrono::milliseconds wait) { shutdownWait_ = wait; }
    /// Polls until no request is in flight or `limit` has passed.
    void FinishActive(std::chrono::milliseconds limit);

    /// Replaces the time limits for requests started from now on.
    void SetTimeouts(std::chrono::milliseconds connect, std::chrono::milliseconds total);
    /// Trusts only the CA certificates in this PEM file (a private deployment's CA); empty path =
    /// the system's trust store.
    void SetCaFile(std::filesystem::path pemFile);
    /// Replies longer than this end as a network error.
    void SetMaxBodyBytes(size_t bytes) { maxBody_ = bytes; }

private:
    struct Transfer;

    static size_t OnBody(char* data, size_t size, size_t count, void* user);

    std::shared_ptr<HttpRequest> Start(const std::string& url, const char* method, HttpRequest::Kind kind,
                                       std::string postBody, bool post);
    void Finish(Transfer& t, int curlCode);
    void DropTransfers();

    void* multi_ = nullptr;
    std::unordered_map<void*, std::unique_ptr<Transfer>> active_;
    std::chrono::milliseconds connectLimit_ = kConnectLimit;
    std::chrono::milliseconds totalLimit_ = kTotalLimit;
    std::chrono::milliseconds shutdownWait_{0};
    std::filesystem::path caFile_;
    size_t maxBody_ = kMaxBodyBytes;
};
