#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/platform/RewardVideo.h"

class SimulatedAdNetwork;

/// The simulated network's shared rewarded-video object. A newer load replaces an older one
/// still under way (only the newest result is delivered). A shown video plays out on the
/// network's ad screen: opening and started, then the reward when it reaches its end, then closed.
class SimulatedRewardVideo final : public RewardVideo,
                                       public std::enable_shared_from_this<SimulatedRewardVideo> {
public:
    explicit SimulatedRewardVideo(SimulatedAdNetwork& network);

    void LoadAd(const AdLoadOptions& request, const std::string& unitId) override;
    bool IsLoaded() const override;
    void Show() override;

    /// The unit of the loaded (or loading) video.
    const std::string& unitId() const { return unitId_; }
    /// The network went away: the object does nothing from now on.
    void Detach() { network_ = nullptr; }

private:
    SimulatedAdNetwork* network_;
    std::string unitId_;
    bool loaded_ = false;
    uint64_t load_ = 0;
};
