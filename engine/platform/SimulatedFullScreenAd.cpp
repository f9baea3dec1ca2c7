/*
 * Plays a scripted interstitial through two stages: a load whose result arrives on the network's
 * callback queue, and a show that takes over the network's shared ad screen. The loaded flag links
 * them, since Show refuses without it and clears it once the screen has opened. Queued results and
 * screen handlers hold the ad weakly, so neither keeps it alive.
 */
#include "engine/platform/SimulatedFullScreenAd.h"

#include <utility>

#include "engine/core/Log.h"
#include "engine/platform/SimulatedAdNetwork.h"

SimulatedFullScreenAd::SimulatedFullScreenAd(SimulatedAdNetwork& network, std::string unitId)
    : network_(&network), unitId_(std::move(unitId)) {}

void SimulatedFullScreenAd::LoadAd(const AdLoadOptions&) {
    if (!network_) return;
    network_->calls().Record("Interstitial.LoadAd", {unitId_});
    if (destroyed_) return;
    loaded_ = false;
    // A later LoadAd raises load_, so of two overlapping loads only the second passes the check in
    // the callback.
    const uint64_t load = ++load_;
    const AdScript& script = network_->settings().interstitial;
    const bool fills = network_->Fills(script, unitId_);
    // Copied now, so a script edited during the delay does not change the message of this load.
    const std::string message = script.failMessage;
    std::weak_ptr<SimulatedFullScreenAd> weak = weak_from_this();
    network_->queue().Post(script.loadDelay, [weak, load, fills, message] {
        auto self = weak.lock();
        if (!self || self->destroyed_ || self->load_ != load) return;
        if (fills) {
            self->loaded_ = true;
            self->onLoaded.Raise();
        } else {
            self->onLoadFailed.Raise(message);
        }
    });
}

bool SimulatedFullScreenAd::IsLoaded() const {
    if (!network_) return false;
    network_->calls().Record("Interstitial.IsLoaded", {unitId_});
    return loaded_ && !destroyed_;
}

void SimulatedFullScreenAd::Show() {
    if (!network_) return;
    network_->calls().Record("Interstitial.Show", {unitId_});
    if (destroyed_ || !loaded_) {
        Log::Warning("simulated interstitial shown before it loaded: " + unitId_);
        return;
    }
    std::weak_ptr<SimulatedFullScreenAd> weak = weak_from_this();
    SimulatedAdScreen::Handlers handlers;
    // The handlers check destroyed_ when they run, so an ad destroyed while its screen is up
    // raises no further events.
    handlers.onOpening = [weak] {
        if (auto self = weak.lock(); self && !self->destroyed_) self->onOpened.Raise();
    };
    handlers.onClosed = [weak](bool) {
        if (auto self = weak.lock(); self && !self->destroyed_) self->onDismissed.Raise();
    };
    // A refused Open returns before loaded_ is cleared, so the same ad can be shown later without
    // another load.
    if (!network_->screen().Open(AdScreenKind::Interstitial, unitId_, network_->settings().interstitial,
                                 std::move(handlers))) {
        Log::Warning("simulated interstitial not shown: another screen covers the game");
        return;
    }
    loaded_ = false;  // an interstitial shows once
}

void SimulatedFullScreenAd::Destroy() {
    if (!network_) return;
    network_->calls().Record("Interstitial.Destroy", {unitId_});
    destroyed_ = true;
    loaded_ = false;
}
