#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/FullScreenAd.h"

class SimulatedAdNetwork;

/// An interstitial of the simulated ad network: loads as the script says and shows once on the
/// network's full-screen ad screen.
class SimulatedFullScreenAd final : public FullScreenAd,
                                      public std::enable_shared_from_this<SimulatedFullScreenAd> {
public:
    SimulatedFullScreenAd(SimulatedAdNetwork& network, std::string unitId);

    void LoadAd(const AdLoadOptions& request) override;
    bool IsLoaded() const override;
    void Show() override;
    void Destroy() override;
    const std::string& unitId() const override { return unitId_; }

    /// The network went away: the ad does nothing from now on.
    void Detach() { network_ = nullptr; }

private:
    SimulatedAdNetwork* network_;
    std::string unitId_;
    bool loaded_ = false;
    bool destroyed_ = false;
    uint64_t load_ = 0;
};
