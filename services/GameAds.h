#pragma once
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/platform/AdReward.h"
#include "engine/platform/VideoAdNetwork.h"
#include "services/RewardedResponse.h"

class AdBanner;
class FullScreenAd;
class RewardVideo;

/// The game's single advertising manager, on the object named "GameAds" of the opening scene; it
/// survives scene loads. At start-up it fetches the advertising configuration from the game
/// server (one ordered list of networks per ad slot), starts the networks those lists need and
/// then requests the bottom banner. The banner always comes from the first network; the lists
/// only decide whether there is one. Rewarded videos and the race interstitial walk their list
/// until a network has one (GameAdsRewarded.cpp, GameAdsInterstitials.cpp); the licence-course
/// interstitial comes from the first network when the server switches it on. Each of the three
/// events holds at most the latest caller's listener, removed once it has been called.
class GameAds : public Behaviour {
public:
    /// The rewarded-video slots.
    enum class RewardedType { Free = 0, GameOver = 1, Arena = 2 };
    /// The slots the race asks for through the static entry points below.
    enum class RewardedSlot { GameOver, Continue, FreeCoins };

    static inline GameAds* Instance = nullptr;
    /// The name of the manager's object.
    static constexpr const char* mName = "GameAds";

    /// The networks' names in the server's lists.
    static constexpr const char* VIDEO_NETWORK = "videoads";
    static constexpr const char* FIRST_NETWORK = "admob";

    // Settings of the scene object; the defaults are placeholders of a development build.
    std::string videoNetworkGameId = "1000000";
    std::string videoNetworkInterstitialPlacement = "video";
    std::string videoNetworkRewardedGameOverPlacement = "rewardedVideo";
    std::string videoNetworkRewardedFreePlacement = "rewardedVideoFree";
    std::string videoNetworkRewardedArenaPlacement = "rewardedVideoArena";
    std::string firstNetworkAppId = "app/rally-dev";
    /// Every first-network unit is replaced by the network's sample unit of its kind.
    bool isTesting = false;
    std::string firstNetworkStaticInterstitialUnit = "unit/license-interstitial";
    std::string firstNetworkInterstitialUnit = "unit/race-interstitial";
    std::string firstNetworkRewardedGameOverUnit = "unit/rewarded-gameover";
    std::string firstNetworkRewardedFreeUnit = "unit/rewarded-free";
    std::string firstNetworkRewardedArenaUnit = "unit/rewarded-arena";
    std::string firstNetworkBannerUnit = "unit/banner";

    // The server's configuration.
    /// Race starts between interstitials ("interstitial_count").
    uint8_t adAfterGame = 0;
    std::vector<std::string> rewarded_free;          // "free_rewarded"
    std::vector<std::string> rewarded;               // "game_over_rewarded"
    std::vector<std::string> interstitial;           // "interstitial"
    std::vector<std::string> arenaRewardedNetworks;  // "arena_rewarded"
    std::vector<std::string> banners;                // "banner"

    RewardedCompletedEvent OnRewardedCompleted;
    Event<> OnIntestitialFinished;
    RewardedAdLoadedEvent OnRewardedLoaded;

    /// The configuration was read and the networks it needs report ready.
    bool isInitialized = false;
    /// The configuration request is under way.
    bool isInitializing = false;

    // Rewarded videos.
    RewardedType currentRewardedType = RewardedType::GameOver;
    /// The rest of the rewarded list being walked.
    std::deque<std::string> rewardedQueue;
    /// The network whose rewarded video is loaded; empty when none.
    std::string RewardedReadyNetwork;
    /// The first network's shared rewarded-video object, fetched on first use.
    std::shared_ptr<RewardVideo> firstNetworkRewardedInstance;
    bool firstNetworkRewardedLoadingFinished = false;
    bool firstNetworkRewardedLoadResult = false;
    /// The first network granted the reward of the video being shown.
    bool firstNetworkRewardedSuccess = false;

    // Interstitials.
    /// Interstitial show requests since the last interstitial closed.
    uint8_t AdCounter = 0;
    bool ilkInterstitialIzledi = false;
    std::string ReadyInterstitialNetwork;
    std::deque<std::string> InterstitialQueue;
    bool InterstitialGostermeli = false;
    /// The server's "admob_static": the licence-course interstitial is on.
    bool firstNetworkStaticInterstitialOn = false;
    std::shared_ptr<FullScreenAd> firstNetworkStaticInterstitial;
    std::shared_ptr<FullScreenAd> firstNetworkInterstitial;

    // The bottom banner.
    std::shared_ptr<AdBanner> bannerView;
    /// A banner has loaded.
    bool bannerActive = false;
    /// A banner load is under way.
    bool bannerRequesting = false;
    /// The banner is shown.
    bool bannerVisible = false;

    GameAds();
    ~GameAds() override;

    /// Starts the start-up routine unless it runs already or advertising is initialised.
    void Initialize();
    /// The start-up routine is running (its request or its wait for the networks).
    bool isStartingUp() const { return startup_.isRunning(); }

    /// Creates and loads the bottom banner, or shows the one that has loaded.
    void RequestBanner();
    /// Shows the loaded banner when it is hidden.
    void ShowBanner();
    /// Drops the banner; a later request makes a new one.
    void DestroyBanner();
    /// Forgets the start-up: a later Initialize starts over.
    void Reset();
    /// Race starts between interstitials.
    uint8_t ReklamSayac() const { return adAfterGame; }

    /// The shared rewarded-video object of the first network (fetched once, then kept).
    const std::shared_ptr<RewardVideo>& FirstNetworkRewardedInstance();
    /// The first-network unit of a rewarded slot.
    std::string GetFirstNetworkRewardedUnit(RewardedType type) const;
    /// The video-network placement of a rewarded slot.
    const std::string& GetVideoNetworkRewardedPlacement(RewardedType type) const;
    /// The server's network list of a rewarded slot.
    const std::vector<std::string>& RewardedNetworks(RewardedType type) const;
    /// The rewarded slot a race slot asks for.
    static RewardedType TypeOf(RewardedSlot slot);

    // Rewarded videos.

    /// Walks the slot's network list until one has a video; readyCallback(loaded) learns the
    /// outcome, at once or when the first network answers. Only the latest caller is told.
    void RequestRewardedVideo(RewardedType type, std::function<void(bool)> readyCallback);
    /// A rewarded video of the slot can be shown now: the network that loaded one still has it
    /// (the first network's shared object whatever the slot, the video network's slot placement).
    bool RewardedReady(RewardedType type) const;
    /// Called once when a shown rewarded video ends: the network's name and how it ended.
    using RewardedCallback = std::function<void(const std::string&, RewardedResponse)>;
    /// Shows the slot's video; onCompleted learns how it ended (RewardedNotReady at once when
    /// none is ready). Without a callback nothing is shown.
    void ShowRewardedVideo(RewardedType type, RewardedCallback onCompleted);

    // Interstitials.

    /// Recomputes whether an interstitial is due (AdCounter has reached adAfterGame) and returns it.
    bool InterstitialCekmeliMi();
    /// A race interstitial is recorded as loaded on a network.
    bool InterstitialReady() const { return isInitialized && !ReadyInterstitialNetwork.empty(); }
    /// The licence-course interstitial is on and loaded.
    bool IsStaticInterstitialReady() const;

    // Entry points of the race: they act on the manager, and without one the callbacks run at once.

    /// Hides the banner.
    static void HideBanner();
    /// Counts a race start and shows the loaded race interstitial when one is due (or forced);
    /// onClosed runs 1.3 s after it closes, or at once when none is shown. Returns whether
    /// onClosed waits for an ad (false: it has already run).
    static bool ShowInterstitial(bool force, const std::function<void()>& onClosed);
    /// Loads the next race interstitial along the server's list. Unforced, it first recomputes
    /// whether one is due and loads only then; forced, it preloads whatever the count.
    static void RequestInterstitial(bool force);
    /// Loads the licence-course interstitial when the server switched it on; onLoadFinito(loaded)
    /// learns the outcome of a new load.
    static void RequestStaticInterstitial(std::function<void(bool)> onLoadFinito = nullptr);
    /// Shows the licence-course interstitial (loading it first when needed); onClosed runs when
    /// it closes, or at once when it is off or fails to load. Returns whether onClosed waits for
    /// an ad (false: it has already run).
    static bool ShowStaticInterstitial(const std::function<void()>& onClosed);
    /// Licence-course interstitial preloads and offers so far (the race's tests count them).
    static inline int staticInterstitialRequests = 0, staticInterstitialOffers = 0;
    /// Requests a rewarded video for a race slot; onLoaded(ready) reports whether one loaded
    /// (false at once without a manager).
    static void RequestRewarded(RewardedSlot slot, std::function<void(bool)> onLoaded);
    /// Rewarded requests so far, by slot (the race's tests count them).
    static inline int rewardedRequests[3] = {};
    /// A rewarded video of the race's slot is ready on the manager; false without a manager.
    static bool RewardedReady(RewardedSlot slot);
    /// Shows the race slot's rewarded video; onCompleted learns how it ended (RewardedNotReady at
    /// once when none is ready or there is no manager). Without a callback nothing is shown.
    static void ShowRewardedVideo(RewardedSlot slot, RewardedCallback onCompleted);
    /// Calls of HideBanner so far (the race's tests count them).
    static inline int hideBannerCalls = 0;

    /// Seconds from a first-network interstitial's close to its listeners' call.
    static constexpr float kInterstitialFinishDelay = 1.3f;

protected:
    void Awake() override;
    void OnDestroy() override;
    bool takesStepCallbacks() const override { return false; }

private:
    Routine InitializeRoutine();
    // Reads the configuration into the fields; false when the body cannot be read.
    bool ApplyConfiguration(const std::string& body);
    void StartFirstNetwork();
    // The first network has answered and, when a list needs it, the video network has started.
    bool NetworksReady() const;
    void RegisterRewardedHandlers();
    void VideoNetworkRewardedCompleted(ShowResult result);

    void OnBannerLoaded();
    void OnBannerFailToLoad(std::string message);
    void HideTheBanner();

    // The rewarded list walk and the first network's rewarded handlers.
    void GetNextRewarded();
    void DeliverRewardedLoaded(bool loaded);
    void FirstNetworkRewardedLoaded();
    void FirstNetworkRewardedFailedToLoad(std::string message);
    void FirstNetworkRewardedLoadResult(bool success);
    void FirstNetworkRewardedVideoOpening();
    void FirstNetworkRewardedVideoCompleted(AdReward reward);
    void FirstNetworkRewardedVideoClosed();

    // The race interstitial: the request, the list walk, the show and the networks' handlers.
    void RequestRaceInterstitial(bool force);
    void GetNextInterstitial();
    bool ShowRaceInterstitial(const std::function<void()>& onFinished, bool force);
    void FirstNetworkInterstitialLoaded();
    void FirstNetworkInterstitialFailedToLoad(std::string message);
    void FirstNetworkInterstitialClosed();
    void VideoNetworkInterstitialCallback(ShowResult result);
    // An interstitial has closed: the count starts over and the next one is not due yet.
    void InterstitialEnded();
    void DeliverInterstitialFinished();
    // Destroys an interstitial and drops its handle (a failure of the destroy is swallowed).
    static void DestroyInterstitial(std::shared_ptr<FullScreenAd>& ad);

    // The licence-course interstitial.
    void RequestLicenceInterstitial(std::function<void(bool)> onLoadFinito);
    bool ShowLicenceInterstitial(const std::function<void()>& onClose);
    // Shows the loaded licence-course interstitial; onClose (when given) runs when it closes.
    void ShowLoadedLicenceInterstitial(const std::function<void()>& onClose);

    // Calls an event's listeners once and removes them; listeners a call adds stay for the next.
    template <class E, class... A>
    static void RaiseOnce(E& event, A&&... args) {
        E listeners = std::move(event);
        event.Clear();
        listeners.Raise(std::forward<A>(args)...);
    }

    Coroutine startup_;
    bool awake_ = false;
    bool initializeOnWake_ = false;
    // The start-up's wait: the first network's ready flag, whether the video network is needed,
    // and a count of first-network starts so that only the latest one's answer counts.
    bool firstNetworkReady_ = false;
    bool videoNetworkShouldInit_ = false;
    uint64_t firstNetworkStarts_ = 0;
    // The rewarded-video object the handlers are registered on.
    std::weak_ptr<RewardVideo> handlersOn_;
};
