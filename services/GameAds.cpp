/*
 * Starts the advertising manager and runs its bottom banner. Initialize() launches a routine that
 * downloads the configuration, has ApplyConfiguration() store it in the public fields, starts the
 * networks named there, waits until NetworksReady() holds and then requests the banner. The order
 * matters, because the choice of networks is made from the lists just read. The banner afterwards
 * follows three flags, for loading, loaded and visible, which the request, the load handlers and
 * the show and hide calls share.
 */
#include "services/GameAds.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <exception>
#include <limits>
#include <optional>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneManager.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpForm.h"
#include "engine/net/ServerJson.h"
#include "engine/platform/AdBanner.h"
#include "engine/platform/AdLoadOptions.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/Device.h"
#include "engine/platform/FullScreenAd.h"
#include "engine/platform/PlatformServices.h"
#include "engine/platform/RewardVideo.h"
#include "engine/platform/VideoAdNetwork.h"
#include "foundation/Custom.h"

using ojson = nlohmann::ordered_json;

namespace {

using Names = std::vector<std::string>;

bool Contains(const Names& list, const std::string& name) { return std::find(list.begin(), list.end(), name) != list.end(); }

// A list of network names: an array of texts.
bool ReadNames(const ojson& value, Names& out) {
    if (!value.is_array()) return false;
    // Names are gathered in a local list, so a bad element leaves the caller's list as it was. An
    // empty array is valid and empties that list.
    Names names;
    for (const ojson& e : value) {
        if (!e.is_string()) return false;
        names.push_back(e.get<std::string>());
    }
    out = std::move(names);
    return true;
}

// A whole number from a JSON value, the way the server's numbers are converted: integers as they
// are, fractions rounded half to even, decimal texts parsed, true 1, false and null 0. Anything
// else, or a value outside lo..hi, is unreadable.
std::optional<int64_t> ReadWhole(const ojson& value, int64_t lo, int64_t hi) {
    int64_t n = 0;
    if (value.is_null()) {
        n = 0;
    } else if (value.is_boolean()) {
        n = value.get<bool>() ? 1 : 0;
    } else if (value.is_number_unsigned()) {
        const uint64_t u = value.get<uint64_t>();
        // Compared while still unsigned: a value above the int64_t maximum would turn negative in
        // the cast and could pass the range test below.
        if (u > static_cast<uint64_t>(hi)) return std::nullopt;
        n = static_cast<int64_t>(u);
    } else if (value.is_number_integer()) {
        n = value.get<int64_t>();
    } else if (value.is_number_float()) {
        const double d = std::nearbyint(value.get<double>());  // the default rounding is half to even
        // The range is tested before the cast, because converting a double that does not fit is
        // undefined. Infinity and NaN end here too.
        if (!std::isfinite(d) || d < static_cast<double>(lo) || d > static_cast<double>(hi)) return std::nullopt;
        n = static_cast<int64_t>(d);
    } else if (value.is_string()) {
        std::string text = value.get<std::string>();
        auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
        text.erase(text.begin(), std::find_if_not(text.begin(), text.end(), blank));
        text.erase(std::find_if_not(text.rbegin(), text.rend(), blank).base(), text.end());
        const char* first = text.data();
        const char* last = first + text.size();
        // std::from_chars does not accept a leading '+', so it is skipped by hand.
        if (first != last && *first == '+') ++first;
        auto r = std::from_chars(first, last, n);
        // The whole text must be used up: " 12 " gives 12, but "12x" and "2.5" stop early and are
        // unreadable, although the JSON number 2.5 gives 2. Blank text is refused, not read as 0.
        if (text.empty() || r.ec != std::errc() || r.ptr != last) return std::nullopt;
    } else {
        return std::nullopt;
    }
    if (n < lo || n > hi) return std::nullopt;
    return n;
}

// Removes the first occurrence of the video network from a list when the platform cannot run it.
void DropUnsupportedVideoNetwork(Names& list) {
    auto it = std::find(list.begin(), list.end(), GameAds::VIDEO_NETWORK);
    if (it != list.end() && !PlatformServices::videoAds().IsSupported()) list.erase(it);
}

}  // namespace

GameAds::GameAds() = default;

GameAds::~GameAds() {
    // The test keeps a duplicate that is being destroyed from clearing the pointer to the manager
    // in use.
    if (Instance == this) Instance = nullptr;
}

void GameAds::Awake() {
    // The first manager to wake stays. A later one destroys its object and returns before awake_
    // is set, so its Initialize() never gets as far as starting the routine.
    if (Instance && Instance != this) {
        Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
    awake_ = true;
    // Carries out an Initialize() call that came before waking.
    if (initializeOnWake_) Initialize();
}

void GameAds::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void GameAds::Initialize() {
    if (!awake_) {
        // Asked while its scene is still being built: the start-up begins when it wakes.
        initializeOnWake_ = true;
        return;
    }
    if (Instance != this) return;  // a second manager, on its way out
    // All three tests are needed: isInitializing is already false again while the routine waits
    // for the networks, and only startup_ shows that it is still running.
    if (isInitializing || isInitialized || startup_.isRunning()) return;
    startup_ = StartCoroutine(InitializeRoutine());
}

Routine GameAds::InitializeRoutine() {
    isInitializing = true;
    std::optional<std::string> body;
    if (HttpClient::BaseUrl().empty()) {
        // No game server is configured: the same outcome as an unreachable one.
        Log::Info("#### ADS CONFIG NOT RECEIVED: no game server ####");
    } else {
        // The version becomes part of a query string, so characters with a meaning there must be
        // encoded.
        const std::string version = HttpForm::PercentEncode(Device::version());
        std::shared_ptr<HttpRequest> request = HttpClient::Main().Get(HttpClient::Url("/Ads/ad_list.php?version=" + version));
        co_await request;
        // An empty reply counts as a failure even when the request itself succeeded.
        if (request->networkError() || request->httpError() || request->body().empty()) {
            isInitialized = false;
            Log::Info("#### ADS CONFIG NOT RECEIVED: " +
                      (request->error().empty() ? "empty reply" : request->error()) + " ####");
        } else {
            body = request->body();
        }
        isInitializing = false;
    }
    // After a failure no network is started and no banner requested. Nothing retries by itself,
    // but the flags are left so that a later Initialize() can start over.
    if (!body || !ApplyConfiguration(*body)) {
        isInitialized = false;
        isInitializing = false;
        co_return;
    }

    // The first network is needed by the licence-course interstitial and by any list naming it;
    // the banner list plays no part in this.
    firstNetworkReady_ = false;
    if (firstNetworkStaticInterstitialOn || Contains(arenaRewardedNetworks, FIRST_NETWORK) ||
        Contains(rewarded_free, FIRST_NETWORK) || Contains(rewarded, FIRST_NETWORK) ||
        Contains(interstitial, FIRST_NETWORK)) {
        StartFirstNetwork();
    } else {
        // Nothing will answer for a network that is not started, so it is marked ready here;
        // otherwise the wait below would not end.
        firstNetworkReady_ = true;
    }

    videoNetworkShouldInit_ = Contains(arenaRewardedNetworks, VIDEO_NETWORK) || Contains(rewarded_free, VIDEO_NETWORK) ||
                              Contains(rewarded, VIDEO_NETWORK) || Contains(interstitial, VIDEO_NETWORK);
    if (videoNetworkShouldInit_) PlatformServices::videoAds().Initialize(videoNetworkGameId, false);

    // No time limit: a network that never reports ready keeps advertising off, nothing else.
    co_await WaitUntil{[this] { return NetworksReady(); }};

    isInitialized = true;
    isInitializing = false;
    Custom::DebugLog("############### ADS INITIALIZED ##################", Custom::DebugType::None);
    RequestBanner();
}

// Lists come first, in the order of the table, then the two numbers. An absent key leaves its
// field unchanged, also from an earlier configuration. The first unreadable value ends the reading
// with false.
bool GameAds::ApplyConfiguration(const std::string& body) {
    std::string error;
    std::optional<ojson> parsed = ServerJson::Parse(body, &error);
    if (!parsed || !parsed->is_object()) {
        Log::Info("#### ADS CONFIG UNREADABLE: " + (parsed ? std::string("not an object") : error) + " ####");
        return false;
    }
    const ojson& config = *parsed;
    // Each field is set as its key is read, so a bad value keeps what was read before it.
    const std::pair<const char*, Names*> lists[] = {{"banner", &banners},
                                                    {"game_over_rewarded", &rewarded},
                                                    {"free_rewarded", &rewarded_free},
                                                    {"interstitial", &interstitial},
                                                    {"arena_rewarded", &arenaRewardedNetworks}};
    for (const auto& [key, field] : lists) {
        auto it = config.find(key);
        if (it == config.end()) continue;
        if (!ReadNames(*it, *field)) {
            Log::Info(std::string("#### ADS CONFIG UNREADABLE: ") + key + " ####");
            return false;
        }
        // Done while reading, so that the start-up's search for the video network sees the
        // shortened list and does not wait for a network the platform cannot run on account of a
        // list that named it once.
        DropUnsupportedVideoNetwork(*field);
    }
    if (auto it = config.find("interstitial_count"); it != config.end()) {
        // The field is one byte: 255 is accepted, while 256 or -1 makes the configuration
        // unreadable instead of wrapping round.
        auto n = ReadWhole(*it, 0, std::numeric_limits<uint8_t>::max());
        // The comma expression logs first and then returns false.
        if (!n) return Log::Info("#### ADS CONFIG UNREADABLE: interstitial_count ####"), false;
        adAfterGame = static_cast<uint8_t>(*n);
    }
    if (auto it = config.find("admob_static"); it != config.end()) {
        auto n = ReadWhole(*it, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        if (!n) return Log::Info("#### ADS CONFIG UNREADABLE: admob_static ####"), false;
        // Any non-zero number switches it on, so 1, "1" and true all do.
        firstNetworkStaticInterstitialOn = *n != 0;
    }
    return true;
}

void GameAds::StartFirstNetwork() {
    Ref<GameAds> self(this);
    // Each start takes the next number and its answer carries it. Once a second start has raised
    // the count to 2, an answer carrying 1 is ignored.
    const uint64_t start = ++firstNetworkStarts_;
    PlatformServices::ads().Initialize([self, start] {
        GameAds* ads = self.get();
        if (!ads || ads->firstNetworkStarts_ != start) return;  // an older start-up's answer
        ads->firstNetworkReady_ = true;
        // Only the three rewarded lists matter here; a first network needed just for interstitials
        // gets no rewarded handlers.
        if (Contains(ads->arenaRewardedNetworks, FIRST_NETWORK) || Contains(ads->rewarded_free, FIRST_NETWORK) ||
            Contains(ads->rewarded, FIRST_NETWORK))
            ads->RegisterRewardedHandlers();
    });
}

bool GameAds::NetworksReady() const {
    return firstNetworkReady_ && (!videoNetworkShouldInit_ || PlatformServices::videoAds().IsInitialized());
}

void GameAds::RegisterRewardedHandlers() {
    const std::shared_ptr<RewardVideo>& video = FirstNetworkRewardedInstance();
    // Start-up can happen more than once, and subscribing again to the same object would run every
    // handler twice. The weak pointer remembers the object without keeping it alive.
    if (!video || handlersOn_.lock() == video) return;  // once per rewarded-video object
    handlersOn_ = video;
    video->onLoaded.Subscribe(this, &GameAds::FirstNetworkRewardedLoaded);
    video->onOpened.Subscribe(this, &GameAds::FirstNetworkRewardedVideoOpening);
    video->onLoadFailed.Subscribe(this, &GameAds::FirstNetworkRewardedFailedToLoad);
    video->onRewarded.Subscribe(this, &GameAds::FirstNetworkRewardedVideoCompleted);
    video->onDismissed.Subscribe(this, &GameAds::FirstNetworkRewardedVideoClosed);
}

const std::shared_ptr<RewardVideo>& GameAds::FirstNetworkRewardedInstance() {
    // A null result is not remembered as final: the next call asks the network again.
    if (!firstNetworkRewardedInstance) firstNetworkRewardedInstance = PlatformServices::ads().RewardedVideo();
    return firstNetworkRewardedInstance;
}

// ---- The bottom banner ----

void GameAds::RequestBanner() {
    // The contents of the list are not examined: one name, whichever it is, is enough for a banner
    // from the first network.
    if (banners.empty()) {
        Log::Info("#### SUNUCUUDAN BANNER GELMEDİ ####");
        return;
    }
    // True only after a successful load, so a banner that is still loading does not stop here but
    // is replaced below.
    if (bannerActive) {
        Log::Info("#### REQUEST BANNER ZATEN VAR ####");
        if (bannerView) bannerView->Show();
        return;
    }
    Log::Info("#### REQUEST BANNER ####");
    bannerRequesting = true;
    bannerVisible = false;
    // A banner still loading (or failed) goes first, so two never share the screen.
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
    const std::string unit = isTesting ? AdNetwork::SampleBannerUnit : firstNetworkBannerUnit;
    bannerView = PlatformServices::ads().CreateBanner(unit, BannerSize::Smart, BannerPlacement::Bottom);
    bannerView->LoadAd(AdLoadOptions{});
    bannerView->onLoaded.Subscribe(this, &GameAds::OnBannerLoaded);
    bannerView->onLoadFailed.Subscribe(this, &GameAds::OnBannerFailToLoad);
}

void GameAds::OnBannerLoaded() {
    Log::Info("### BANNER LOADED ###");
    // Must be set before ShowBanner(), which does nothing without it. RequestBanner() has cleared
    // bannerVisible, so the new banner appears at once.
    bannerActive = true;
    bannerRequesting = false;
    ShowBanner();
}

void GameAds::OnBannerFailToLoad(std::string message) {
    // The failed banner object stays in bannerView until RequestBanner() or DestroyBanner()
    // removes it; no new load is started here.
    bannerVisible = false;
    bannerActive = false;
    bannerRequesting = false;
    Log::Info("#### BANNER FAIL TO LOAD");
    (void)message;  // the network's reason is not logged; nothing acts on it
}

void GameAds::ShowBanner() {
    // A second call while the banner is visible does nothing, and a banner that is still loading
    // is shown by OnBannerLoaded().
    if (!bannerActive || bannerVisible) return;
    try {
        if (bannerView) {
            bannerVisible = true;
            bannerView->Show();
        } else if (!bannerRequesting) {
            RequestBanner();
        }
    } catch (const std::exception& e) {
        Log::Warning(std::string("#### SHOW BANNER FAILED: ") + e.what());
    }
}

void GameAds::HideBanner() {
    // Counted before the manager is looked up, so calls without a manager count as well.
    ++hideBannerCalls;
    if (Instance) Instance->HideTheBanner();
}

void GameAds::HideTheBanner() {
    if (!bannerActive) return;
    if (bannerVisible && bannerView) {
        Log::Info("#### HIDE BANNER ####");
        try {
            bannerView->Hide();
        } catch (const std::exception& e) {
            Log::Warning(std::string("#### HIDE BANNER FAILED: ") + e.what());
        }
    }
    // Cleared even when Hide() threw, so the next ShowBanner() calls Show() again.
    bannerVisible = false;
}

void GameAds::DestroyBanner() {
    // Clearing this makes the next RequestBanner() build a new banner instead of trying to show
    // the old one; that call also resets the loading and visible flags.
    bannerActive = false;
    if (bannerView) {
        bannerView->Destroy();
        bannerView.reset();
    }
}

// Clears only the flags below: the network lists, adAfterGame and the banner stay. A start-up
// routine that is still running is not stopped, and Initialize() does nothing until it has ended.
void GameAds::Reset() {
    firstNetworkStaticInterstitialOn = false;
    isInitialized = false;
    isInitializing = false;
}
