#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/AdNetworkSettings.h"
#include "engine/platform/CallLog.h"
#include "engine/platform/CallbackQueue.h"
#include "engine/platform/SimulatedAdScreen.h"

class SimulatedAdBanner;
class SimulatedFullScreenAd;
class SimulatedRewardVideo;

/// The simulated banner, interstitial and rewarded-video network. Loads, starts and shows play
/// out as `settings()` says, on the network's callback queue; every call lands in `calls()`.
/// Ad objects it made stop working (and raise nothing) once the network is gone.
class SimulatedAdNetwork final : public AdNetwork {
public:
    SimulatedAdNetwork();
    ~SimulatedAdNetwork() override;

    void Initialize(std::function<void()> onComplete) override;
    std::shared_ptr<AdBanner> CreateBanner(const std::string& unitId, BannerSize size, BannerPlacement position) override;
    std::shared_ptr<FullScreenAd> CreateInterstitial(const std::string& unitId) override;
    std::shared_ptr<RewardVideo> RewardedVideo() override;

    /// The script; changes apply to calls made after them.
    AdNetworkSettings& settings() { return settings_; }
    const CallLog& calls() const { return calls_; }
    CallLog& calls() { return calls_; }
    /// The full-screen ad being shown (the overlay draws it; its button acts as the viewer).
    SimulatedAdScreen& screen() { return screen_; }
    const SimulatedAdScreen& screen() const { return screen_; }
    /// The banner on screen, when one is (the newest visible one).
    std::shared_ptr<const AdBanner> visibleBanner() const;

    /// Whether a load of `unitId` fills: the unit's own setting, else the kind's.
    bool Fills(const AdScript& kind, const std::string& unitId) const;
    CallbackQueue& queue() { return queue_; }
    /// The name the overlay shows for this network.
    static constexpr const char* Name = "Ad network";

private:
    AdNetworkSettings settings_;
    CallLog calls_;
    CallbackQueue queue_;
    SimulatedAdScreen screen_;
    std::vector<std::weak_ptr<SimulatedAdBanner>> banners_;
    std::vector<std::weak_ptr<SimulatedFullScreenAd>> interstitials_;
    std::shared_ptr<SimulatedRewardVideo> rewarded_;
};
