#pragma once
#include <functional>

/// The advertising manager's entry points used outside the ads code. No ad network is wired
/// yet: nothing is ever shown or loaded, and every callback reports that at once.
class GameAds {
public:
    enum class RewardedSlot { GameOver, Continue, FreeCoins };

    /// Hides the banner; nothing shows one until the ad networks are wired.
    static void HideBanner() { ++hideBannerCalls; }
    /// Offers an interstitial; onClosed runs when it closes, or at once when none is shown.
    /// Returns whether one was shown.
    static bool ShowInterstitial(bool force, const std::function<void()>& onClosed) {
        (void)force;
        if (onClosed) onClosed();
        return false;
    }
    /// Preloads an interstitial.
    static void RequestInterstitial(bool preload) { (void)preload; }
    /// Requests a rewarded video for a slot; onLoaded(ready) reports whether one loaded.
    static void RequestRewarded(RewardedSlot slot, const std::function<void(bool)>& onLoaded) {
        (void)slot;
        if (onLoaded) onLoaded(false);
    }
    static inline int hideBannerCalls = 0;
};
