#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/AdNetwork.h"
#include "engine/platform/GameServicesPlugin.h"
#include "engine/platform/VideoAdNetwork.h"

class SimulatedAdNetwork;
class SimulatedVideoAdNetwork;
class SimulatedGameServices;

/// Where the game finds the ad networks and the game services. On this build they are the
/// simulators; the game only sees the interfaces. Made on first use, live for the process.
class PlatformServices {
public:
    /// The banner, interstitial and rewarded-video network.
    static AdNetwork& ads();
    /// The video-only network.
    static VideoAdNetwork& videoAds();
    /// The platform game services.
    static GameServicesPlugin& gameServices();

    /// The simulators behind the interfaces (scripting, call records, overlay state).
    static SimulatedAdNetwork& simulatedAds();
    static SimulatedVideoAdNetwork& simulatedVideoAds();
    static SimulatedGameServices& simulatedGameServices();

    /// Scripts the simulators from a JSON settings file (see SimulationSettings). False, with
    /// `error` naming the file and field, when it cannot be used; the script then stays as it was.
    static bool LoadSettingsFile(const std::filesystem::path& file, std::string& error);

    /// Replaces every simulator by a fresh one with the default script (between unit tests).
    /// Handles to ad objects of the old simulators stop working.
    static void ResetForTests();
};
