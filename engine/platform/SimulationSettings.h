#pragma once
#include <filesystem>
#include <string>

#include "engine/platform/AdNetworkSettings.h"
#include "engine/platform/GameServicesSettings.h"
#include "engine/platform/VideoAdSettings.h"

/// The simulated services' script, read from one JSON file with the optional sections "ads",
/// "videoAds" and "gameServices". A key left out keeps its default; an unknown key or a value
/// of the wrong type fails the whole file with its path and field named.
struct SimulationSettings {
    AdNetworkSettings ads;
    VideoAdSettings videoAds;
    GameServicesSettings gameServices;

    /// Reads `file` into `out` (left untouched on failure). False with `error` set on failure.
    static bool Load(const std::filesystem::path& file, SimulationSettings& out, std::string& error);
    /// The same for JSON text; `source` names it in error messages.
    static bool Parse(const std::string& text, const std::string& source, SimulationSettings& out,
                      std::string& error);
};
