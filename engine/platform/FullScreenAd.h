#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdLoadOptions.h"

/// A full-screen ad of the ad network for one unit, made by AdNetwork::CreateInterstitial.
/// It shows once: after it closes it is no longer loaded. Events are raised on the main thread,
/// in the order opening then closed, never inside the call that caused them.
class FullScreenAd {
public:
    virtual ~FullScreenAd() = default;
    /// Starts loading; onLoaded or onLoadFailed follows.
    virtual void LoadAd(const AdLoadOptions& request) = 0;
    virtual bool IsLoaded() const = 0;
    /// Shows the loaded ad full screen (the game pauses until it closes); nothing when not loaded.
    virtual void Show() = 0;
    /// Releases the ad; no event is raised after it.
    virtual void Destroy() = 0;
    virtual const std::string& unitId() const = 0;

    Event<> onLoaded;
    /// Argument: the network's failure message.
    Event<std::string> onLoadFailed;
    Event<> onOpened;
    Event<> onDismissed;
};
