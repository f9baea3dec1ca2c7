/*
 * Owns the simulators for ads, video ads and game services, each built by its accessor on first
 * use and kept in one shared object. The interface accessors return the same objects as the
 * simulator accessors, so settings loaded here reach the objects the game uses. A reset empties
 * the holders, and the next access builds new simulators.
 */
#include "engine/platform/PlatformServices.h"

#include <memory>

#include "engine/platform/SimulatedAdNetwork.h"
#include "engine/platform/SimulatedGameServices.h"
#include "engine/platform/SimulatedVideoAdNetwork.h"
#include "engine/platform/SimulationSettings.h"

namespace {

struct Services {
    std::unique_ptr<SimulatedAdNetwork> ads;
    std::unique_ptr<SimulatedVideoAdNetwork> videoAds;
    std::unique_ptr<SimulatedGameServices> gameServices;
};

Services& S() {
    static Services s;
    return s;
}

}  // namespace

SimulatedAdNetwork& PlatformServices::simulatedAds() {
    auto& p = S().ads;
    if (!p) p = std::make_unique<SimulatedAdNetwork>();
    return *p;
}

SimulatedVideoAdNetwork& PlatformServices::simulatedVideoAds() {
    auto& p = S().videoAds;
    if (!p) p = std::make_unique<SimulatedVideoAdNetwork>();
    return *p;
}

SimulatedGameServices& PlatformServices::simulatedGameServices() {
    auto& p = S().gameServices;
    if (!p) p = std::make_unique<SimulatedGameServices>();
    return *p;
}

AdNetwork& PlatformServices::ads() { return simulatedAds(); }
VideoAdNetwork& PlatformServices::videoAds() { return simulatedVideoAds(); }
GameServicesPlugin& PlatformServices::gameServices() { return simulatedGameServices(); }

bool PlatformServices::LoadSettingsFile(const std::filesystem::path& file, std::string& error) {
    // Load works on a copy that starts from the current settings, and the simulators receive it
    // only on success; a failed load changes none of them.
    SimulationSettings s;
    s.ads = simulatedAds().settings();
    s.videoAds = simulatedVideoAds().settings();
    s.gameServices = simulatedGameServices().settings();
    if (!SimulationSettings::Load(file, s, error)) return false;
    simulatedAds().settings() = s.ads;
    simulatedVideoAds().settings() = s.videoAds;
    simulatedGameServices().settings() = s.gameServices;
    return true;
}

// References handed out earlier dangle after this call; fetch them again through the accessors.
void PlatformServices::ResetForTests() {
    Services& s = S();
    s.ads.reset();
    s.videoAds.reset();
    s.gameServices.reset();
}
