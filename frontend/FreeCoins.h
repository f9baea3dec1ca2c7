#pragma once
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"

/// The menu's free-coins button: plays a rewarded video of the free slot, asking for one first
/// when none is loaded. The reward itself (the coins, the messages, the next request) is the
/// menu manager's OnRewardedComplete.
class FreeCoins : public Behaviour {
public:
    static constexpr const char* noAdsTitle = "NOT AVAILABLE";
    static constexpr const char* noAdsMsg = "There is no ad to display. Please try again later.";
    /// The loading overlay's texts while a video is asked for and just before it shows.
    static constexpr const char* kLoadingKey = "Loading rewarded ad...";
    static constexpr const char* kPleaseWaitKey = "Please wait...";
    static constexpr float kOverlayAlpha = 0.93f;
    /// Seconds after which the overlay hides itself: while loading, before the video, after none.
    static constexpr float kLoadingHide = 3.0f, kPleaseWaitHide = 1.0f, kNoAdHide = 5.0f;

    // The designer's settings of the button; nothing reads them (the amount is the menu manager's).
    int money = 1000;
    int checkIndex = 0;
    int checkCount = 0;
    std::string readyNetwork;
    bool isReady = false;
    std::vector<std::string> networks;

    /// The player tapped the button: shows a loaded video, or raises the overlay and asks for one.
    void OnClick();
    /// The outcome of the request OnClick made: shows the video, or says that there is none.
    void OnRewardedRequest(bool success);

    bool takesStepCallbacks() const override { return false; }

private:
    static void ShowVideo();
};
