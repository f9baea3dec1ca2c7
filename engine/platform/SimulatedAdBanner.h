#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/AdBanner.h"

class SimulatedAdNetwork;

/// A banner of the simulated ad network: loads after the script's delay, fills or fails as the
/// script says, and is drawn by the overlay while visible.
class SimulatedAdBanner final : public AdBanner, public std::enable_shared_from_this<SimulatedAdBanner> {
public:
    SimulatedAdBanner(SimulatedAdNetwork& network, std::string unitId, BannerSize size, BannerPlacement position);

    void LoadAd(const AdLoadOptions& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    bool isVisible() const override { return isLoaded() && !hidden_; }
    const std::string& unitId() const override { return unitId_; }
    BannerSize size() const override { return size_; }
    BannerPlacement position() const override { return position_; }

    /// The network went away: the banner does nothing from now on.
    void Detach() { network_ = nullptr; }

private:
    SimulatedAdNetwork* network_;
    std::string unitId_;
    BannerSize size_;
    BannerPlacement position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    uint64_t load_ = 0;
};
