#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/BannerView.h"

class SimulatedAdNetwork;

/// A banner of the simulated ad network: loads after the script's delay, fills or fails as the
/// script says, and is drawn by the overlay while visible.
class SimulatedBannerView final : public BannerView, public std::enable_shared_from_this<SimulatedBannerView> {
public:
    SimulatedBannerView(SimulatedAdNetwork& network, std::string unitId, AdSize size, AdPosition position);

    void LoadAd(const AdRequest& request) override;
    void Show() override;
    void Hide() override;
    void Destroy() override;
    bool isLoaded() const override { return loaded_ && !destroyed_; }
    bool isVisible() const override { return isLoaded() && !hidden_; }
    const std::string& unitId() const override { return unitId_; }
    AdSize size() const override { return size_; }
    AdPosition position() const override { return position_; }

    /// The network went away: the banner does nothing from now on.
    void Detach() { network_ = nullptr; }

private:
    SimulatedAdNetwork* network_;
    std::string unitId_;
    AdSize size_;
    AdPosition position_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
    uint64_t load_ = 0;
};
