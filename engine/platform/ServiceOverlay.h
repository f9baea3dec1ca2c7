#pragma once
#include <string>

#include "engine/platform/AdBanner.h"
#include "engine/platform/SimulatedAdScreen.h"
#include "engine/platform/SimulatedGameServices.h"

/// The banner strip the overlay draws.
struct BannerStripState {
    bool visible = false;
    std::string unitId;
    BannerSize size = BannerSize::Smart;
    BannerPlacement position = BannerPlacement::Bottom;
};

/// Everything the desktop overlay of the simulated services shows in one frame.
struct ServiceOverlayState {
    BannerStripState banner;
    AdScreenState adScreen;               // the full-screen ad of either network
    LeaderboardScreenState leaderboard;   // the services' leaderboard screen
    /// Text of the ad screen's button: "Skip" before the end of the video, "Close" after it.
    std::string adButtonText() const { return adScreen.videoEnded ? "Close" : "Skip"; }
};

/// The desktop overlay's model: reads what the simulated services show now and takes the
/// viewer's presses. The widget layer draws this state; the services' logic does not need it.
class ServiceOverlay {
public:
    /// What the simulators of PlatformServices show now.
    static ServiceOverlayState Current();
    /// The viewer presses the full-screen ad's skip / close button. False when not available.
    static bool PressAdButton();
    /// The viewer closes the leaderboard screen. False when none is shown.
    static bool PressLeaderboardClose();
};
