#pragma once
#include <map>
#include <string>

#include "engine/platform/AdScript.h"

/// Scripted behaviour of the simulated video-only network.
struct VideoAdSettings {
    bool supported = true;       // the platform is supported
    double startDelay = 0.2;     // from Initialize to IsInitialized
    bool startCompletes = true;  // false: the network never reports that it started
    bool showFails = false;      // every show ends at once with Failed
    AdScript video;              // every placement (loadDelay: readiness after start and after a show)
    std::map<std::string, bool> placementFill;  // fill per placement, over video.fill
};
