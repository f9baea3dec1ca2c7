#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdRequest.h"
#include "engine/platform/AdReward.h"

/// The ad network's one shared rewarded-video object (AdNetwork::RewardedVideo); any unit can be
/// loaded into it. Events are raised on the main thread, in the order opening, started, rewarded
/// (only when watched to the end), closed, never inside the call that caused them.
class RewardedVideoAd {
public:
    virtual ~RewardedVideoAd() = default;
    /// Loads a video of `unitId`; OnAdLoaded or OnAdFailedToLoad follows.
    virtual void LoadAd(const AdRequest& request, const std::string& unitId) = 0;
    /// A video is loaded and not yet shown (whatever unit it came from).
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded video full screen (the game pauses until it closes); nothing when not loaded.
    virtual void Show() = 0;

    Event<> OnAdLoaded;
    /// Argument: the network's failure message.
    Event<std::string> OnAdFailedToLoad;
    Event<> OnAdOpening;
    Event<> OnAdStarted;
    Event<AdReward> OnAdRewarded;
    Event<> OnAdClosed;
};
