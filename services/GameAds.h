#pragma once

/// The advertising manager's entry points used outside the ads code.
class GameAds {
public:
    /// Hides the banner; nothing shows one until the ad networks are wired.
    static void HideBanner() { ++hideBannerCalls; }
    static inline int hideBannerCalls = 0;
};
