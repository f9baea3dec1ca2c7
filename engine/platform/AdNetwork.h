#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/AdBanner.h"
#include "engine/platform/FullScreenAd.h"
#include "engine/platform/RewardVideo.h"

/// The banner, interstitial and rewarded-video ad network, as the game's ad manager uses it.
class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    /// Starts the network; onComplete runs later on the main thread once it is ready.
    virtual void Initialize(std::function<void()> onComplete) = 0;
    /// A new banner for a unit (not loaded yet). The game keeps the handle.
    virtual std::shared_ptr<AdBanner> CreateBanner(const std::string& unitId, BannerSize size, BannerPlacement position) = 0;
    /// A new interstitial for a unit (not loaded yet). The game keeps the handle.
    virtual std::shared_ptr<FullScreenAd> CreateInterstitial(const std::string& unitId) = 0;
    /// The one shared rewarded-video object; the same object on every call.
    virtual std::shared_ptr<RewardVideo> RewardedVideo() = 0;

    /// The network's published sample units (used when the game runs in testing mode).
    static constexpr const char* SampleBannerUnit = "sample/banner";
    static constexpr const char* SampleInterstitialUnit = "sample/interstitial";
    static constexpr const char* SampleRewardedUnit = "sample/rewarded";
};
