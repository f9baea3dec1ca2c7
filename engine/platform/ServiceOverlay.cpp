/*
 * Gathers one snapshot of what the simulated services show and passes button presses back to them.
 * It keeps no state of its own: each call reads the simulators afresh.
 */
#include "engine/platform/ServiceOverlay.h"

#include "engine/platform/PlatformServices.h"
#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"

ServiceOverlayState ServiceOverlay::Current() {
    ServiceOverlayState s;
    SimulatedAdNetwork& ads = PlatformServices::simulatedAds();
    if (auto banner = ads.visibleBanner()) {
        s.banner.visible = true;
        s.banner.unitId = banner->unitId();
        s.banner.size = banner->size();
        s.banner.position = banner->position();
    }
    // The first network's screen wins, and the video network's is read only while that one is
    // closed. With neither open, adScreen keeps its defaults and stays invisible.
    if (ads.screen().isOpen()) s.adScreen = ads.screen().state();
    else if (PlatformServices::simulatedVideoAds().screen().isOpen())
        s.adScreen = PlatformServices::simulatedVideoAds().screen().state();
    s.leaderboard = PlatformServices::simulatedGameServices().leaderboardScreen();
    return s;
}

bool ServiceOverlay::PressAdButton() {
    // The second network gets the press only when the first one refused it.
    if (PlatformServices::simulatedAds().screen().PressButton()) return true;
    return PlatformServices::simulatedVideoAds().screen().PressButton();
}

bool ServiceOverlay::PressLeaderboardClose() { return PlatformServices::simulatedGameServices().CloseLeaderboardUI(); }
