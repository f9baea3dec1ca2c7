#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/platform/AdLoadOptions.h"

/// Banner sizes: Smart is full width with a height that adapts to the screen.
enum class BannerSize { Smart, Standard };
/// Where a banner sits on the screen.
enum class BannerPlacement { Bottom, Top };

/// A banner of the ad network, made by AdNetwork::CreateBanner. A loaded banner shows at once
/// unless hidden. Its events are raised on the main thread, never inside the call that caused them.
class AdBanner {
public:
    virtual ~AdBanner() = default;
    /// Starts loading; onLoaded or onLoadFailed follows.
    virtual void LoadAd(const AdLoadOptions& request) = 0;
    virtual void Show() = 0;
    virtual void Hide() = 0;
    /// Removes the banner for good; no event is raised after it.
    virtual void Destroy() = 0;
    virtual bool isLoaded() const = 0;
    /// Loaded, not hidden and not destroyed: on screen.
    virtual bool isVisible() const = 0;
    virtual const std::string& unitId() const = 0;
    virtual BannerSize size() const = 0;
    virtual BannerPlacement position() const = 0;

    Event<> onLoaded;
    /// Argument: the network's failure message.
    Event<std::string> onLoadFailed;
};
