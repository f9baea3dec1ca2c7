#pragma once
#include <string>

/// What the simulated viewer does with a full-screen ad.
enum class ViewerAction {
    Watch,       // watches to the end (the reward is earned), then closes it
    Skip,        // skips or closes it as soon as the ad allows, without a reward
    NeverClose,  // watches to the end (the reward is earned) and never closes it
};

/// Scripted behaviour of one kind of simulated ad (banner, interstitial, rewarded, video).
/// Times are real seconds.
struct AdScript {
    bool fill = true;                     // a load succeeds
    double loadDelay = 0.5;               // from the load call to its result
    std::string failMessage = "No fill";  // the failure text of a load without fill
    double videoSeconds = 5;              // length of a full-screen ad
    double skippableAfter = 3;            // the skip / close button appears this long into it
    double closeDelay = 0.5;              // from the end of the ad to the viewer's close
    ViewerAction viewer = ViewerAction::Watch;
    std::string rewardType = "coins";     // reward of a rewarded video
    double rewardAmount = 1;
};
