/*
 * Simulates start-up, placement readiness and playback of a video network. Readiness is not stored
 * as a flag but computed from the clock whenever it is asked for. Show passes the video to the ad
 * screen, and its closing sets when the placement is ready again.
 */
#include "engine/platform/SimulatedVideoAdNetwork.h"

#include <limits>
#include <utility>

SimulatedVideoAdNetwork::SimulatedVideoAdNetwork() : screen_(queue_, Name) {
    queue_.SetShutdownHandler([this] { screen_.Abandon(); });
}

bool SimulatedVideoAdNetwork::IsSupported() const {
    calls_.Record("IsSupported");
    return settings_.supported;
}

void SimulatedVideoAdNetwork::Initialize(const std::string& gameId, bool testMode) {
    calls_.Record("Initialize", {gameId, testMode ? "test" : "live"});
    // A repeated call during or after start-up is ignored, so startedAt_ is set once.
    if (!settings_.supported || initializing_ || initialized_ || !settings_.startCompletes) return;
    initializing_ = true;
    queue_.Post(settings_.startDelay, [this] {
        initializing_ = false;
        initialized_ = true;
        startedAt_ = CallbackQueue::Now();
    });
}

bool SimulatedVideoAdNetwork::IsInitialized() const {
    calls_.Record("IsInitialized");
    return initialized_;
}

bool SimulatedVideoAdNetwork::IsReady(const std::string& placementId) const {
    calls_.Record("IsReady", {placementId});
    return Ready(placementId);
}

bool SimulatedVideoAdNetwork::Ready(const std::string& placementId) const {
    if (!initialized_) return false;
    auto fill = settings_.placementFill.find(placementId);
    if (!(fill != settings_.placementFill.end() ? fill->second : settings_.video.fill)) return false;
    auto it = readyAt_.find(placementId);
    // Started at 10 with a loadDelay of 2, a placement not yet shown is ready at 12. If its video
    // closes at 40, it is ready again at 42.
    const double at = it != readyAt_.end() ? it->second : startedAt_ + settings_.video.loadDelay;
    return CallbackQueue::Now() >= at;
}

void SimulatedVideoAdNetwork::Show(const std::string& placementId, std::function<void(ShowResult)> onResult) {
    calls_.Record("Show", {placementId});
    auto fail = [this, &onResult] {
        queue_.Post(0, [fn = std::move(onResult)] {
            if (fn) fn(ShowResult::Failed);
        });
    };
    if (settings_.showFails || !Ready(placementId)) return fail();
    SimulatedAdScreen::Handlers handlers;
    // Copies onResult instead of moving it, because fail() still needs the original if the screen
    // refuses to open.
    handlers.onClosed = [this, placementId, fn = onResult](bool ended) {
        readyAt_[placementId] = CallbackQueue::Now() + settings_.video.loadDelay;
        if (fn) fn(ended ? ShowResult::Finished : ShowResult::Skipped);
    };
    if (!screen_.Open(AdScreenKind::Video, placementId, settings_.video, std::move(handlers))) return fail();
    // Infinity keeps Ready false while the video is up; onClosed replaces it with a real time.
    readyAt_[placementId] = std::numeric_limits<double>::infinity();  // busy until it closes
}
