#pragma once
#include <functional>
#include <string>

/// How a shown video ended, as the video network reports it.
enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };

/// The video-only ad network: placements that become ready by themselves once the network has
/// started, shown full screen with one result callback when the video ends.
class VideoAdNetwork {
public:
    virtual ~VideoAdNetwork() = default;
    /// The network works on this platform.
    virtual bool IsSupported() const = 0;
    /// Starts the network for the game's id at the network; IsInitialized turns true later.
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsInitialized() const = 0;
    /// A video of the placement is ready to show.
    virtual bool IsReady(const std::string& placementId) const = 0;
    /// Shows the placement full screen (the game pauses until it closes); onResult runs later on
    /// the main thread when the viewer closes it (Failed at once when it cannot be shown).
    virtual void Show(const std::string& placementId, std::function<void(ShowResult)> onResult) = 0;
};
