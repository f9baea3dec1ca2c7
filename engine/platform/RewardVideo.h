#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdLoadOptions.h"
#include "engine/platform/AdReward.h"

/// The ad network's one shared rewarded-video object (AdNetwork::RewardedVideo); any unit can be
/// loaded into it. Events are raised on the main thread, in the order opening, started, rewarded
/// (only when watched to the end), closed, never inside the call that caused them.
class RewardVideo {
public:
    virtual ~RewardVideo() = default;
    /// Loads a video of `unitId`; onLoaded or onLoadFailed follows.
    virtual void LoadAd(const AdLoadOptions& request, const std::string& unitId) = 0;
    /// A video is loaded and not yet shown (whatever unit it came from).
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded video full screen (the game pauses until it closes); nothing when not loaded.
    virtual void Show() = 0;

    Event<> onLoaded;
    /// Argument: the network's failure message.
    Event<std::string> onLoadFailed;
    Event<> onOpened;
    Event<> onStarted;
    Event<AdReward> onRewarded;
    Event<> onDismissed;
};
