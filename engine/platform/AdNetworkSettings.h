#pragma once
#include <map>
#include <string>

#include "engine/platform/AdScript.h"

/// Scripted behaviour of the simulated banner, interstitial and rewarded-video network.
struct AdNetworkSettings {
    double startDelay = 0.2;    // from Initialize to its completion callback
    bool startCompletes = true; // false: the start never reports completion
    AdScript banner;
    AdScript interstitial;
    AdScript rewarded;
    std::map<std::string, bool> unitFill;  // fill per unit id, over the kind's own fill
};
